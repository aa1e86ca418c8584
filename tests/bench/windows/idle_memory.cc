#include "tests/bench/windows/idle_memory.h"

#include <optional>
#include <vector>

#include "tests/bench/windows/figure_heading.h"
#include "tests/bench/windows/floor_install.h"
#include "tests/bench/windows/process_probe.h"
#include "tests/bench/windows/sample_statistics.h"
#include "tests/bench/windows/timed_start.h"

namespace corvane::bench {
namespace {

constexpr std::chrono::seconds kSettleLimit{10};

std::optional<MemoryUse> IdleMemoryOf(const testing::InstallFolder& folder) {
  const TimedStart start = StartTimed(folder, true);
  if (!start.process) {
    return std::nullopt;
  }
  const HWND window = WaitUntilShown(start.process->process_id(), testing::kHostPatience);
  if (window == nullptr) {
    return std::nullopt;
  }
  const std::optional<MemoryUse> use = WaitForSteadyMemory(start.process->process_id(), kSettleLimit);
  if (!CloseAndWaitForExit(*start.process, window)) {
    return std::nullopt;
  }
  return use;
}

double Mebibytes(uint64_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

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
  const FloorInstall floor(kMinimalWindow);
  Samples host;
  Samples least;
  for (int run = 0; run < runs; ++run) {
    const std::optional<MemoryUse> host_use = IdleMemoryOf(folder);
    const std::optional<MemoryUse> floor_use = IdleMemoryOf(floor.folder());
    if (!host_use || !floor_use) {
      std::fprintf(stderr, "Figure 5: a program did not show its window, its memory could not be "
                           "read, or it did not end\n");
      return false;
    }
    host.Add(*host_use);
    least.Add(*floor_use);
  }

  PrintFigureHeading(out, 5, "private memory of the idle host after start", runs,
                     "a minimal program that creates and shows one window");
  std::fprintf(out, "  %-34s %14s %14s\n", "idle, window shown", "private", "working set");
  const auto print = [out](const char* what, const Samples& samples) {
    std::fprintf(out, "  %-34s %10.1f MiB %10.1f MiB\n", what, Median(samples.private_bytes),
                 Median(samples.working_set));
  };
  print("corvane.exe", host);
  print("minimal window (floor)", least);
  std::fprintf(out, "  %-34s %13.2fx %13.2fx\n", "ratio",
               Median(host.private_bytes) / Median(least.private_bytes),
               Median(host.working_set) / Median(least.working_set));
  return true;
}

}  // namespace corvane::bench
