#include "standin/app_op/journal_writer.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>


namespace corvane::app_op_sim {

namespace {

std::mutex& JournalMutex() {
  static std::mutex mutex;
  return mutex;
}

// Polls instead of a timed lock: ThreadSanitizer does not see the clock-based
// lock call that the standard library's timed mutex makes.
bool LockWithin(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!lock.try_lock()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

std::string EscapeJournalField(std::string_view field) {
  std::string escaped;
  escaped.reserve(field.size());
  for (const char c : field) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

void AppendJournalLine(const std::optional<std::filesystem::path>& journal, std::string_view kind,
                       std::string_view name, const std::vector<std::string>& fields,
                       JournalWait wait) {
  // Touched first on every path, so that the mutex is built before the
  // library's load marker and therefore outlives its unload line.
  std::unique_lock lock(JournalMutex(), std::defer_lock);
  if (!journal) {
    return;
  }
  std::string tail;
  tail += '\t';
  tail += kind;
  tail += '\t';
  tail += EscapeJournalField(name);
  for (const std::string& field : fields) {
    tail += '\t';
    tail += EscapeJournalField(field);
  }
  tail += '\n';

  if (wait == JournalWait::kBounded) {
    if (!LockWithin(lock, std::chrono::seconds(2))) {
      return;
    }
  } else {
    lock.lock();
  }
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const std::string line =
      std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + tail;
  std::ofstream file(*journal, std::ios::binary | std::ios::app);
  file.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace corvane::app_op_sim
