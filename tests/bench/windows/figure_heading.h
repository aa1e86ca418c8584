// The heading every figure's table starts with, in the form figure 1 uses.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_
#define CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_

#include <cstdio>

namespace corvane::bench {

void PrintFigureHeading(std::FILE* out, int number, const char* title, int runs,
                        const char* floor);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_FIGURE_HEADING_H_
