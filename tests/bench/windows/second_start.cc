/*
 * Times how long a second start takes to hand over and exit while a first instance stays open,
 * beside three smaller programs started the same way. The first instance has to show its window
 * before any timing, because the hand-over programs look for that window and exit with 1 without
 * it. Each round starts the four programs one after another and waits for each to exit. The ended
 * processes collect in one shared list, which is emptied only after the first instance is closed.
 */
#include "tests/bench/windows/second_start.h"

#include <memory>
#include <vector>

#include "tests/bench/windows/figure_heading.h"
#include "tests/bench/windows/floor_install.h"
#include "tests/bench/windows/process_probe.h"
#include "tests/bench/windows/timed_start.h"

namespace corvane::bench {
namespace {

// Every timed start gets this same link, so all of them are started with the same argument.
constexpr wchar_t kAppLink[] = L"corvane://connect?server=bench";

// Milliseconds from creation to exit, or a negative number when the process
// did not end with 0.
double TimeUntilExit(const testing::InstallFolder& folder,
                     std::vector<std::unique_ptr<testing::HostProcess>>& ended) {
  TimedStart start = StartTimed(folder, false, {kAppLink});
  if (!start.process) {
    return -1;
  }
  // Empty when the process did not exit in time, which the comparison with 0 below treats as a
  // failure as well.
  const auto code = start.process->WaitForExit();
  // Read straight after the exit, before the process object is moved, so the bookkeeping stays out
  // of the time.
  const double milliseconds = start.MillisecondsSinceStart();
  // Kept until the first instance has gone: a process object that goes
  // while a host window exists waits for that window to go.
  ended.push_back(std::move(start.process));
  return code == 0u ? milliseconds : -1;
}

}  // namespace

bool MeasureSecondStart(int runs, std::FILE* out) {
  testing::InstallFolder folder;
  const FloorInstall hand_over(kHandOver);
  const FloorInstall plugin_hand_over(kPluginHandOver);
  const FloorInstall exits_at_once(kExitsAtOnce);
  std::vector<double> host_times;
  std::vector<double> hand_over_times;
  std::vector<double> plugin_times;
  std::vector<double> exit_times;
  std::vector<std::unique_ptr<testing::HostProcess>> ended;
  bool failed = false;
  {
    // The inner block makes the first instance's process object go at its end, before the list of
    // ended processes is cleared.
    const TimedStart first = StartTimed(folder, true);
    const HWND window =
        first.process ? WaitUntilShown(first.process->process_id(), testing::kHostPatience) : nullptr;
    if (window == nullptr) {
      std::fprintf(stderr, "Figure 3: the first instance did not start\n");
      return false;
    }
    // The first start of each program pays for reading it from disk; not
    // counted.
    for (int run = -1; run < runs && !failed; ++run) {
      // One start of each program per round, so a slow spell of the machine falls on all four
      // rather than on one.
      const double host = TimeUntilExit(folder, ended);
      const double least = TimeUntilExit(hand_over.folder(), ended);
      const double plugin = TimeUntilExit(plugin_hand_over.folder(), ended);
      const double lower = TimeUntilExit(exits_at_once.folder(), ended);
      // A negative time marks a failure. The round may still store it, but no table is printed
      // after a failed round, so it never reaches a median.
      failed = host < 0 || least < 0 || plugin < 0 || lower < 0;
      if (run >= 0) {
        host_times.push_back(host);
        hand_over_times.push_back(least);
        plugin_times.push_back(plugin);
        exit_times.push_back(lower);
      }
    }
    if (!CloseAndWaitForExit(*first.process, window)) {
      std::fprintf(stderr, "Figure 3: the first instance did not end when closed\n");
    }
  }
  // The first instance has been closed by now, so letting these objects go no longer waits on its
  // window.
  ended.clear();
  // Reported only here, so that a failed round still closes the first instance and releases the
  // ended processes before returning.
  if (failed) {
    std::fprintf(stderr, "Figure 3: a second start did not exit with 0\n");
    return false;
  }

  PrintFigureHeading(out, 3, "a second start handing over to the first instance", runs,
                     "a plain Win32 program making the same hand-over, started the same way; and, "
                     "lower, one that exits at once");
  PrintTimeTable(out, "start, until it has exited",
                 {{"second start of corvane.exe", host_times},
                  {"plain Win32 hand-over (floor)", hand_over_times, "ratio to the floor"},
                  {"the same through app_links", plugin_times, "ratio to it through app_links"},
                  {"exits at once (lower reference)", exit_times, "ratio to exits at once"}});
  return true;
}

}  // namespace corvane::bench
