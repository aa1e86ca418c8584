// Figure 4: start-up of the host until its window is shown (which the host
// does at the engine's first frame), against a minimal Win32 program that
// creates and shows one window, and, to tell whose time it is, against the
// stand-in engine hosting nothing in such a window, without and with the
// plugins; all seen from this process, from process creation until a visible
// top-level window of the process exists.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_START_UP_H_
#define CORVANE_TESTS_BENCH_WINDOWS_START_UP_H_

#include <cstdio>

namespace corvane::bench {

// Prints the figure; false when something failed (said on standard error).
bool MeasureStartUp(int runs, std::FILE* out);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_START_UP_H_
