/*
 * Times how long four programs take from process creation until their window shows, and prints the
 * times as one table. Each round starts the programs in a fixed order through one helper, which
 * starts a program, waits for its window and closes it again before the next start. A negative
 * time from the helper means failure and ends the whole measurement before anything is printed.
 */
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
  // Read before the window is closed, so that shutting down is not counted. When no window came,
  // the value is dropped below.
  const double milliseconds = start.MillisecondsSinceStart();
  if (window == nullptr || !CloseAndWaitForExit(*start.process, window)) {
    return -1;
  }
  return milliseconds;
}

}  // namespace

bool MeasureStartUp(int runs, std::FILE* out) {
  testing::InstallFolder folder;
  const FloorInstall minimal(kMinimalWindow);
  const FloorInstall engine(kEngineWindow);
  const FloorInstall engine_plugins(kEnginePluginsWindow);
  // Must stay in the order of `rows`: folders[i] is started and its time goes to rows[i].
  const testing::InstallFolder* folders[] = {&folder, &minimal.folder(), &engine.folder(),
                                             &engine_plugins.folder()};
  std::vector<TimedRow> rows = {
      {"corvane.exe", {}},
      {"minimal window (floor)", {}, "ratio to the floor"},
      {"engine hosting nothing", {}, "ratio to the engine hosting nothing"},
      {"engine and plugins", {}, "ratio to the engine and plugins"},
  };
  // The first start of each program pays for reading it from disk; not
  // counted.
  for (int run = -1; run < runs; ++run) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const double milliseconds = TimeUntilShown(*folders[i]);
      if (milliseconds < 0) {
        std::fprintf(stderr, "Figure 4: the window of %s did not show, or it did not end\n",
                     rows[i].program);
        return false;
      }
      // With `runs` = 3 the loop passes through -1, 0, 1 and 2: four starts of each program, three
      // of them kept.
      if (run >= 0) {
        rows[i].milliseconds.push_back(milliseconds);
      }
    }
  }

  PrintFigureHeading(out, 4, "start-up to the window shown (first frame)", runs,
                     "a minimal program that creates and shows one window; and the stand-in "
                     "engine in such a window hosting nothing, without and with the plugins, "
                     "shown at its first frame");
  PrintTimeTable(out, "start, until its window shows", rows);
  return true;
}

}  // namespace corvane::bench
