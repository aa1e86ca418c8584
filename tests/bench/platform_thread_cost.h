// Figure 1: what one VPN call costs the platform thread, from the handler's
// entry to its return, each against its floor measured in the same run:
// decoding the same message with the standard method codec, plus for a
// worker method starting and detaching one thread.
#ifndef CORVANE_TESTS_BENCH_PLATFORM_THREAD_COST_H_
#define CORVANE_TESTS_BENCH_PLATFORM_THREAD_COST_H_

#include <cstdio>

#include "tests/bench/median_reporter.h"

namespace corvane::bench {

// Registers a handler benchmark and a floor benchmark for each kind of call.
// The simulated core must be loaded before they run.
void RegisterPlatformThreadCost();

// The figure: each call's median against its floor's median, as a ratio.
void PrintPlatformThreadCost(const MedianReporter& medians, std::FILE* out);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_PLATFORM_THREAD_COST_H_
