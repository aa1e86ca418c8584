/* Stand-in only, not the real engine's interface: what the client wrapper
   tells the engine about answers that went wrong, and what the engine
   counted, so that tests see both end to end.

   The engine counts, per messenger and only while it is available:
     - second answers: an answer to a message that was answered already (the
       wrapper logs and ignores it for the sender; the engine drops it);
     - unanswered results: a message whose every reply was destroyed without
       an answer.
   A message on the channel "standin/engine" is answered by the engine with a
   standard-codec map {"secondAnswers": int, "unansweredResults": int}. */
#ifndef FLUTTER_STANDIN_ANSWERS_H_
#define FLUTTER_STANDIN_ANSWERS_H_

#include <stdint.h>

#include "flutter_export.h"
#include "flutter_messenger.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  int64_t second_answers;
  int64_t unanswered_results;
} FlutterStandinAnswerFaults;

/* The last reply of the message behind `handle` is gone without an answer. */
FLUTTER_EXPORT void FlutterStandinMessengerDropResponse(FlutterDesktopMessengerRef messenger,
                                                        const FlutterDesktopMessageResponseHandle* handle);

FLUTTER_EXPORT FlutterStandinAnswerFaults
FlutterStandinMessengerAnswerFaults(FlutterDesktopMessengerRef messenger);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif /* FLUTTER_STANDIN_ANSWERS_H_ */
