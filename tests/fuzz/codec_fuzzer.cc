// libFuzzer entry of the standard codec.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/codec_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvane::fuzz::CheckCodecRoundTrips(data, size);
  return 0;
}
