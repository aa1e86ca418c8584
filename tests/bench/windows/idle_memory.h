// Figure 5: the private memory of the idle host once its window is shown and
// its memory has settled, against the minimal Win32 program with one window,
// and, to tell whose memory it is, against the stand-in engine hosting
// nothing in such a window, without and with the plugins; all read from this
// process (their committed private regions, and the working set from
// GetProcessMemoryInfo).
#ifndef CORVANE_TESTS_BENCH_WINDOWS_IDLE_MEMORY_H_
#define CORVANE_TESTS_BENCH_WINDOWS_IDLE_MEMORY_H_

#include <cstdio>

namespace corvane::bench {

// Prints the figure; false when something failed (said on standard error).
bool MeasureIdleMemory(int runs, std::FILE* out);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_IDLE_MEMORY_H_
