// The heading every figure's table starts with, in the form figure 1 uses,
// and the table of the figures that time a start.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_
#define CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_

#include <cstdio>
#include <vector>

namespace corvane::bench {

void PrintFigureHeading(std::FILE* out, int number, const char* title, int runs,
                        const char* floor);

// One program's times in a time table.
struct TimedRow {
  const char* program;
  std::vector<double> milliseconds;
  // For the floors: how the host's ratio to this row is labelled.
  const char* ratio_label = nullptr;
};

// Median, fastest and slowest time in milliseconds of the host (the first
// row) and of its floors, then the ratio of the host's median to each
// floor's.
void PrintTimeTable(std::FILE* out, const char* what, const std::vector<TimedRow>& rows);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_
