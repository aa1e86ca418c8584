// Makes the calling thread take as long as a configured delay says.
#ifndef CORVANE_STANDIN_APP_OP_CALL_DELAY_H_
#define CORVANE_STANDIN_APP_OP_CALL_DELAY_H_

#include "standin/app_op/call_controls.h"

namespace corvane::app_op_sim {

// Returns after the delay; never returns for kForever.
void WaitOut(const CallDelay& delay);

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_CALL_DELAY_H_
