#include "standin/app_op/settings.h"

#include <atomic>
#include <list>
#include <mutex>

#include "standin/app_op/environment.h"

namespace corvane::app_op_sim {

namespace {

Settings ReadSettings() {
  Settings settings;
  settings.journal = ReadEnvironmentPath(kJournalVariable);
  settings.delays = ReadEnvironment(kDelaysVariable).value_or(std::string());
  settings.results = ReadEnvironment(kResultsVariable);
  return settings;
}

// Every version read is kept until the library unloads, so a call that read
// an older one never finds it freed; tests reread a few hundred times at
// most. Calls only load the pointer: no lock on their path.
class SettingsStore {
 public:
  SettingsStore() { Reread(); }

  const Settings& current() const { return *current_.load(std::memory_order_acquire); }

  void Reread() {
    std::lock_guard lock(mutex_);
    versions_.push_back(ReadSettings());
    current_.store(&versions_.back(), std::memory_order_release);
  }

 private:
  std::mutex mutex_;
  std::list<Settings> versions_;
  std::atomic<const Settings*> current_{nullptr};
};

SettingsStore& Store() {
  static SettingsStore store;
  return store;
}

}  // namespace

const Settings& CurrentSettings() { return Store().current(); }

void RereadSettings() { Store().Reread(); }

}  // namespace corvane::app_op_sim
