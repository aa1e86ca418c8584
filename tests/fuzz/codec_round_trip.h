// The standard codec on arbitrary bytes: every decoder either refuses them or
// gives a value that encodes and decodes back to the same value.
#ifndef CORVANE_TESTS_FUZZ_CODEC_ROUND_TRIP_H_
#define CORVANE_TESTS_FUZZ_CODEC_ROUND_TRIP_H_

#include <cstddef>
#include <cstdint>

namespace corvane::fuzz {

// The same bytes as a message, as a method call and as an answer envelope.
void CheckCodecRoundTrips(const uint8_t* data, size_t size);

}  // namespace corvane::fuzz

#endif  // CORVANE_TESTS_FUZZ_CODEC_ROUND_TRIP_H_
