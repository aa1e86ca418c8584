#include "tests/bench/windows/start_up.h"

#include <vector>

#include "tests/bench/windows/figure_heading.h"
#include "tests/bench/windows/floor_install.h"
#include "tests/bench/windows/process_probe.h"
#include "tests/bench/windows/timed_start.h"

namespace corvane::bench {
namespace {

// Milliseconds from creation to the window shown; negative when it never
// showed or the program did not end when closed.
double TimeUntilShown(const testing::InstallFolder& folder) {
  const TimedStart start = StartTimed(folder, true);
  if (!start.process) {
    return -1;
  }
  const HWND window = WaitUntilShown(start.process->process_id(), testing::kHostPatience);
  const double milliseconds = start.MillisecondsSinceStart();
  if (window == nullptr || !CloseAndWaitForExit(*start.process, window)) {
    return -1;
  }
  return milliseconds;
}

}  // namespace

bool MeasureStartUp(int runs, std::FILE* out) {
  testing::InstallFolder folder;
  const FloorInstall floor(kMinimalWindow);
  std::vector<double> host_times;
  std::vector<double> floor_times;
  // The first start of each program pays for reading it from disk; not
  // counted.
  for (int run = -1; run < runs; ++run) {
    const double host = TimeUntilShown(folder);
    const double least = TimeUntilShown(floor.folder());
    if (host < 0 || least < 0) {
      std::fprintf(stderr, "Figure 4: a window did not show, or its program did not end\n");
      return false;
    }
    if (run >= 0) {
      host_times.push_back(host);
      floor_times.push_back(least);
    }
  }

  PrintFigureHeading(out, 4, "start-up to the window shown (first frame)", runs,
                     "a minimal program that creates and shows one window");
  PrintTimeTable(out, "start, until its window shows", "corvane.exe", host_times, "minimal window (floor)", floor_times);
  return true;
}

}  // namespace corvane::bench
