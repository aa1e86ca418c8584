// Figure 1: what one VPN call costs the platform thread, from its message to
// its encoded reply (decoding the message, the handler, and the result
// encoding the answer as the engine's does), each against its floor measured
// in the same run: what the call cannot avoid. For an inline method that is
// decoding the message, calling the same core entry point directly and
// encoding its reply; for a worker method decoding and starting and detaching
// one thread that calls the entry point and encodes the reply; for a name
// the host does not know, decoding.
#ifndef CORVANE_TESTS_BENCH_PLATFORM_THREAD_COST_H_
#define CORVANE_TESTS_BENCH_PLATFORM_THREAD_COST_H_

#include <cstdio>

#include "tests/bench/median_reporter.h"

namespace corvane::bench {

// Registers a host benchmark and a floor benchmark for each kind of call.
// The simulated core must be loaded before they run.
void RegisterPlatformThreadCost();

// The figure: each call's median against its floor's median, as a ratio.
void PrintPlatformThreadCost(const MedianReporter& medians, std::FILE* out);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_PLATFORM_THREAD_COST_H_
