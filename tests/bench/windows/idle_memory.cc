/*
 * Starts the host and three comparison programs in turn, run after run, reads the memory of each
 * once it is idle, and prints medians, ratios and a breakdown by part. One pass goes from start to
 * shown window to steady memory to close, so no program is still running when the next is
 * measured. A pass that fails at any step gives no sample and ends the whole figure before
 * anything is printed to the output. The tables rely on the order of the program array, with the
 * host first and each comparison program adding to the one before it.
 */
#include "tests/bench/windows/idle_memory.h"

#include <iterator>
#include <optional>
#include <vector>

#include "tests/bench/windows/figure_heading.h"
#include "tests/bench/windows/floor_install.h"
#include "tests/bench/windows/process_probe.h"
#include "tests/bench/windows/sample_statistics.h"
#include "tests/bench/windows/timed_start.h"

namespace corvane::bench {
namespace {

// Bounds the settling only: when it runs out, the last reading is used as it stands.
constexpr std::chrono::seconds kSettleLimit{10};

// One full pass over one program; nothing when the start, the window, the reading or the exit
// failed.
std::optional<MemoryUse> IdleMemoryOf(const testing::InstallFolder& folder) {
  const TimedStart start = StartTimed(folder, true);
  if (!start.process) {
    return std::nullopt;
  }
  // The memory is read only after the window shows, so that loading is not mistaken for the idle
  // state.
  const HWND window = WaitUntilShown(start.process->process_id(), testing::kHostPatience);
  if (window == nullptr) {
    return std::nullopt;
  }
  const std::optional<MemoryUse> use = WaitForSteadyMemory(start.process->process_id(), kSettleLimit);
  // The program is closed even when the reading failed, so it does not run on beside the next one.
  // A program that does not end costs its reading too, since it would weigh on later samples.
  if (!CloseAndWaitForExit(*start.process, window)) {
    return std::nullopt;
  }
  return use;
}

double Mebibytes(uint64_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// One program's readings in MiB, an entry per run in both vectors, so their medians cover the same
// runs.
struct Samples {
  std::vector<double> private_bytes;
  std::vector<double> working_set;

  void Add(const MemoryUse& use) {
    private_bytes.push_back(Mebibytes(use.private_bytes));
    working_set.push_back(Mebibytes(use.working_set));
  }
};

}  // namespace

bool MeasureIdleMemory(int runs, std::FILE* out) {
  testing::InstallFolder folder;
  const FloorInstall minimal(kMinimalWindow);
  const FloorInstall engine(kEngineWindow);
  const FloorInstall engine_plugins(kEnginePluginsWindow);
  // The folder is held by reference, so the install folders above have to outlive the array.
  struct Program {
    const char* name;
    const testing::InstallFolder& folder;
    Samples samples;
  };
  // The position matters: index 0 is the host, and indexes 1 to 3 match the ratio labels and the
  // breakdown below.
  Program programs[] = {
      {"corvane.exe", folder, {}},
      {"minimal window (floor)", minimal.folder(), {}},
      {"engine hosting nothing", engine.folder(), {}},
      {"engine and plugins", engine_plugins.folder(), {}},
  };
  for (int run = 0; run < runs; ++run) {
    // Taking the programs in turn within a run spreads any drift of the machine over all of them.
    for (Program& program : programs) {
      const std::optional<MemoryUse> use = IdleMemoryOf(program.folder);
      if (!use) {
        std::fprintf(stderr, "Figure 5: %s did not show its window, its memory could not be read, "
                             "or it did not end\n", program.name);
        return false;
      }
      program.samples.Add(*use);
    }
  }

  PrintFigureHeading(out, 5, "private memory of the idle host after start", runs,
                     "a minimal program that creates and shows one window; and the stand-in "
                     "engine in such a window hosting nothing, without and with the plugins");
  std::fprintf(out, "  %-34s %14s %14s\n", "idle, window shown", "private", "working set");
  for (const Program& program : programs) {
    std::fprintf(out, "  %-34s %10.1f MiB %10.1f MiB\n", program.name,
                 Median(program.samples.private_bytes), Median(program.samples.working_set));
  }
  const Samples& host = programs[0].samples;
  const char* ratio_labels[] = {"ratio to the floor", "ratio to the engine hosting nothing",
                                "ratio to the engine and plugins"};
  // Starts at 1 to skip the host, hence the label at i - 1. A host median of 60 MiB against 20 MiB
  // prints 3.00x.
  for (size_t i = 1; i < std::size(programs); ++i) {
    const Samples& floor = programs[i].samples;
    std::fprintf(out, "  %-34s %13.2fx %13.2fx\n", ratio_labels[i - 1],
                 Median(host.private_bytes) / Median(floor.private_bytes),
                 Median(host.working_set) / Median(floor.working_set));
  }

  // Each program holds what the one before holds, and one part more.
  std::fprintf(out, "\n  %-34s %14s\n", "private memory by part (medians)", "");
  const char* parts[] = {"Wine and one window", "the stand-in engine", "the stand-in plugins",
                         "ours: runner, bridge, core runtime"};
  // Indexes into the program array, from the smallest program up to the host, in step with the
  // part names.
  const size_t order[] = {1, 2, 3, 0};
  double below = 0;
  for (size_t i = 0; i < std::size(order); ++i) {
    const double total = Median(programs[order[i]].samples.private_bytes);
    // Medians of 10, 25, 40 and 52 MiB print +10, +15, +15 and +12, which add up to the host's 52.
    // The sign is printed because a median can also come out below the one before.
    std::fprintf(out, "  %-34s %+10.2f MiB\n", parts[i], total - below);
    below = total;
  }
  return true;
}

}  // namespace corvane::bench
