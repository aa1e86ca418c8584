#include "standin/app_op/settings.h"

#include <charconv>
#include <mutex>
#include <utility>

#include "standin/app_op/call_delay.h"
#include "standin/app_op/environment.h"

namespace corvane::app_op_sim {

namespace {

Settings ReadSettings() {
  Settings settings;
  settings.journal = ReadEnvironmentPath(kJournalVariable);
  settings.delays = ReadEnvironment(kDelaysVariable).value_or(std::string());
  settings.results = ReadEnvironment(kResultsVariable);
  if (const auto seed_text = ReadEnvironment(kDelaySeedVariable)) {
    uint64_t seed = 0;
    const char* end = seed_text->data() + seed_text->size();
    const auto [last, error] = std::from_chars(seed_text->data(), end, seed);
    if (error == std::errc() && last == end && !seed_text->empty()) {
      settings.delay_seed = seed;
    }
  }
  return settings;
}

// The delays' draws start from the seed of each read that names one.
Settings Seeded(Settings settings) {
  if (settings.delay_seed) {
    SeedDelays(*settings.delay_seed);
  }
  return settings;
}

class SettingsStore {
 public:
  SettingsStore() : settings_(Seeded(ReadSettings())) {}

  // Taken once more at the end, so that whatever a call read under the lock
  // happened before the settings go: a call that never returns may still be
  // inside the library when the process ends.
  ~SettingsStore() { std::lock_guard lock(mutex_); }

  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  Settings Copy() {
    std::lock_guard lock(mutex_);
    return settings_;
  }

  void Reread() {
    Settings settings = Seeded(ReadSettings());
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
  }

 private:
  std::mutex mutex_;
  Settings settings_;
};

SettingsStore& Store() {
  static SettingsStore store;
  return store;
}

}  // namespace

Settings CurrentSettings() { return Store().Copy(); }

void RereadSettings() { Store().Reread(); }

}  // namespace corvane::app_op_sim
