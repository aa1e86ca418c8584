#include "tests/bench/windows/figure_heading.h"

#include "tests/bench/windows/sample_statistics.h"

namespace corvane::bench {

void PrintFigureHeading(std::FILE* out, int number, const char* title, int runs,
                        const char* floor) {
  std::fprintf(out,
               "\nFigure %d: %s\n"
               "(median of %d runs; floor, measured in the same run: %s)\n\n",
               number, title, runs, floor);
}

void PrintTimeTable(std::FILE* out, const char* what, const char* host, const std::vector<double>& host_times,
                    const char* floor, const std::vector<double>& floor_times) {
  std::fprintf(out, "  %-34s %12s %12s %12s\n", what, "median", "fastest", "slowest");
  const auto print = [out](const char* program, const std::vector<double>& times) {
    std::fprintf(out, "  %-34s %9.1f ms %9.1f ms %9.1f ms\n", program, Median(times), Percentile(times, 0),
                 Percentile(times, 1));
  };
  print(host, host_times);
  print(floor, floor_times);
  std::fprintf(out, "  %-34s %11.2fx\n", "ratio", Median(host_times) / Median(floor_times));
}

}  // namespace corvane::bench
