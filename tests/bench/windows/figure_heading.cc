/*
 * Prints a figure's heading and its table of times, reducing each row's samples to median, fastest
 * and slowest on the way out.
 */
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

void PrintTimeTable(std::FILE* out, const char* what, const std::vector<TimedRow>& rows) {
  std::fprintf(out, "  %-34s %12s %12s %12s\n", what, "median", "fastest", "slowest");
  for (const TimedRow& row : rows) {
    std::fprintf(out, "  %-34s %9.1f ms %9.1f ms %9.1f ms\n", row.program, Median(row.milliseconds),
                 Percentile(row.milliseconds, 0), Percentile(row.milliseconds, 1));
  }
  // Starts at 1 because row 0 is the one being compared and may have no label; with no rows,
  // front() is never reached. Medians of 300 ms and 120 ms print as 2.50x.
  for (size_t i = 1; i < rows.size(); ++i) {
    std::fprintf(out, "  %-34s %11.2fx\n", rows[i].ratio_label,
                 Median(rows.front().milliseconds) / Median(rows[i].milliseconds));
  }
}

}  // namespace corvane::bench
