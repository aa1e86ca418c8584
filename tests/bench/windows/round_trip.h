// Figure 2: the round trip of an inline VPN method through the engine driver
// against the real host, with the simulated core loaded (and writing no
// journal): calls per second and latency, beside the host answering a name it
// does not know (its whole path without the core), against the engine
// answering the same bytes itself on its echo channel, over the same
// connection.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_ROUND_TRIP_H_
#define CORVANE_TESTS_BENCH_WINDOWS_ROUND_TRIP_H_

#include <cstdio>

namespace corvane::bench {

// Prints the figure; false when something failed (said on standard error).
bool MeasureRoundTrip(int runs, std::FILE* out);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_ROUND_TRIP_H_
