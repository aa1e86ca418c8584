// The VPN channel handler on arbitrary method calls against the simulated
// core: every call is answered exactly once and then lets go of its result.
#ifndef CORVANE_TESTS_FUZZ_VPN_HANDLER_HARNESS_H_
#define CORVANE_TESTS_FUZZ_VPN_HANDLER_HARNESS_H_

#include <cstddef>
#include <cstdint>

namespace corvane::fuzz {

// Once per process, before the first input: the simulated core beside the
// executable, answering without delay and writing no journal, loaded through
// "access".
void LoadSimulatedCore();

// Decodes the bytes as a method call (anything else is skipped), hands it to
// the handler on this thread as the platform thread would, and waits until
// the call has been answered and its result released. Each input starts from
// a fresh session and fresh option entries, so no input is held by the
// first switch-on's wait or refused because an earlier one initialised.
void CheckVpnHandlerInput(const uint8_t* data, size_t size);

}  // namespace corvane::fuzz

#endif  // CORVANE_TESTS_FUZZ_VPN_HANDLER_HARNESS_H_
