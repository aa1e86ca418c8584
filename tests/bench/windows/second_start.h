// Figure 3: a second start of the host while a first one runs, from process
// creation until it has handed over to the first and exited with 0, against
// a plain Win32 program that makes the same hand-over (finds the window,
// sends the command line, raises the window), and against a program that
// exits at once as a lower reference; all started the same way under the
// same wineserver.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_SECOND_START_H_
#define CORVANE_TESTS_BENCH_WINDOWS_SECOND_START_H_

#include <cstdio>

namespace corvane::bench {

// Prints the figure; false when something failed (said on standard error).
bool MeasureSecondStart(int runs, std::FILE* out);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_SECOND_START_H_
