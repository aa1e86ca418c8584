// Random sequences of the session's methods, as a user interface that races
// with itself might send them, for the tests that check the host against
// the core model. Seeded: a run is repeated by giving the seed it printed.
#ifndef CORVANE_TESTS_SUPPORT_SESSION_SEQUENCES_H_
#define CORVANE_TESTS_SUPPORT_SESSION_SEQUENCES_H_

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "flutter/encodable_value.h"

namespace corvane::testing {

struct SessionCall {
  std::string method;
  flutter::EncodableValue arguments;
};

// Two to eight calls among "access", "init", "on" (tunnel or proxy), "off",
// "tunnel_exit" and the option setters; "on" and "off" most often.
std::vector<SessionCall> RandomSessionSequence(std::mt19937_64& random);

// Whether a successful answer to `method` means the host called the core:
// "on", "off" and "tunnel_exit" do; "init" may be a repeat, and an option
// setter passes only what changed.
bool ReachesTheCoreWhenAnsweredSuccess(const std::string& method);

// CORVANE_MODEL_SEED when set, else a fresh seed.
uint64_t SessionModelSeed();

// CORVANE_MODEL_SEQUENCES when set, else `otherwise`.
int SessionModelSequences(int otherwise);

// The simulated core's call delays for the model runs: random and short, so
// that calls overlap in every order.
inline constexpr char kSessionModelDelays[] = "*=0-1,op_tunnel_off=0-3,op_proxy_off=0-3,op_tunnel_and_proxy_loop=0-1";

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_SESSION_SEQUENCES_H_
