// Makes the calling thread take as long as a configured delay says.
#ifndef CORVANE_STANDIN_APP_OP_CALL_DELAY_H_
#define CORVANE_STANDIN_APP_OP_CALL_DELAY_H_

#include <chrono>
#include <cstdint>

#include "standin/app_op/call_controls.h"

namespace corvane::app_op_sim {

// How long a call with this delay waits; for a range, the next pick of the
// one generator every thread shares. Not for kForever.
std::chrono::milliseconds ChooseWait(const CallDelay& delay);

// Restarts the picks of ranges from `seed`, so that a run given the same
// seed draws the same delays in the same order of calls. Until the first
// seed, the picks start from the clock.
void SeedDelays(uint64_t seed);

// Returns after the delay; never returns for kForever.
void WaitOut(const CallDelay& delay);

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_CALL_DELAY_H_
