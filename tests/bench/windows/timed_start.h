// One start of the host, or of a floor program in its place, timed from just
// before the process is created.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_TIMED_START_H_
#define CORVANE_TESTS_BENCH_WINDOWS_TIMED_START_H_

#include <chrono>
#include <memory>

#include "tests/e2e/host_process.h"

namespace corvane::bench {

// What every figure starts the host with: the simulated core writes no
// journal. A real core has none, and its file writes would put a stand-in's
// cost into the host's figures.
inline testing::HostEnvironment WithoutJournal() { return {{"APP_OP_SIM_JOURNAL", ""}}; }

struct TimedStart {
  std::unique_ptr<testing::HostProcess> process;
  std::chrono::steady_clock::time_point started;

  double MillisecondsSinceStart() const;
};

// Starts the program of `folder` without connecting to an engine driver.
// `alone`: wait first until no host window is left (the wait is not timed).
TimedStart StartTimed(const testing::InstallFolder& folder, bool alone,
                      std::vector<std::wstring> arguments = {});

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_TIMED_START_H_
