/*
 * Starts a program and keeps the moment just before its creation, from which the elapsed time is
 * later computed on the steady clock.
 */
#include "tests/bench/windows/timed_start.h"

#include <utility>

namespace corvane::bench {

double TimedStart::MillisecondsSinceStart() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
      .count();
}

TimedStart StartTimed(const testing::InstallFolder& folder, bool alone,
                      std::vector<std::wstring> arguments) {
  // When the wait fails, the result holds no process, so callers must check `process` first.
  if (alone && !testing::WaitUntilNoHost()) {
    return {};
  }
  TimedStart start;
  start.started = std::chrono::steady_clock::now();
  start.process = testing::HostProcess::Start(folder, {std::move(arguments), false, false}, WithoutJournal());
  return start;
}

}  // namespace corvane::bench
