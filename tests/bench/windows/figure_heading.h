// The heading every figure's table starts with, in the form figure 1 uses,
// and the table of the figures that time a start.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_
#define CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_

#include <cstdio>
#include <vector>

namespace corvane::bench {

void PrintFigureHeading(std::FILE* out, int number, const char* title, int runs,
                        const char* floor);

// Median, fastest and slowest time in milliseconds of the host and of its
// floor, and the ratio of the medians.
void PrintTimeTable(std::FILE* out, const char* what, const char* host, const std::vector<double>& host_times,
                    const char* floor, const std::vector<double>& floor_times);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_
