// libFuzzer entry of the VPN channel handler.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/vpn_handler_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  corvane::fuzz::LoadSimulatedCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvane::fuzz::CheckVpnHandlerInput(data, size);
  return 0;
}
