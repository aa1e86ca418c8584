// The figures measured against the real host under Wine, each against its
// floor measured in the same run:
//
//   host_bench [--runs N] [FIGURE...]     (figures 2 to 5; default: all)
//
// It starts corvane.exe and the floor programs from install folders of their
// own, laid out from build/bundle (what users install: without debug
// information, whose size alone Wine pays for in reading each image), so it
// needs tools/build first, a display, the build's Wine prefix and a running
// wineserver (tools/bench sees to them all).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/bench/windows/idle_memory.h"
#include "tests/bench/windows/round_trip.h"
#include "tests/bench/windows/second_start.h"
#include "tests/bench/windows/start_up.h"
#include "tests/e2e/host_process.h"
#include "tests/support/environment.h"

namespace {

constexpr int kDefaultRuns = 7;

using Figure = bool (*)(int runs, std::FILE* out);

Figure FigureNumbered(int number) {
  switch (number) {
    case 2:
      return corvane::bench::MeasureRoundTrip;
    case 3:
      return corvane::bench::MeasureSecondStart;
    case 4:
      return corvane::bench::MeasureStartUp;
    case 5:
      return corvane::bench::MeasureIdleMemory;
    default:
      return nullptr;
  }
}

int Usage() {
  std::fprintf(stderr, "usage: host_bench [--runs N] [FIGURE...]   (figures 2 to 5)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = kDefaultRuns;
  std::vector<int> figures;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
      if (runs < 1) {
        return Usage();
      }
    } else if (FigureNumbered(std::atoi(argv[i])) != nullptr) {
      figures.push_back(std::atoi(argv[i]));
    } else {
      return Usage();
    }
  }
  if (figures.empty()) {
    figures = {2, 3, 4, 5};
  }

  // The simulated core answers at once: no delays or forced results from
  // whoever started this program reach the host.
  for (const char* setting :
       {"APP_OP_SIM_DELAYS_MS", "APP_OP_SIM_RESULTS", "APP_OP_SIM_LOAD_DELAY_MS"}) {
    corvane::testing::ClearEnvironment(setting);
  }
  // This program lives in build/windows/bin.
  corvane::testing::InstallFolder::SetBundleSource(corvane::testing::ExecutableFolder().parent_path().parent_path() /
                                                   "bundle");
  bool all_measured = true;
  for (const int number : figures) {
    all_measured = FigureNumbered(number)(runs, stdout) && all_measured;
    std::fflush(stdout);
  }
  return all_measured ? 0 : 1;
}
