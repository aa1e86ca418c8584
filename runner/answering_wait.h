// How the window's thread waits for work that takes its time, the core's
// last unload: the work runs on a thread of its own while this one goes on
// answering what other threads and processes send to its windows. The
// system sends WM_QUERYENDSESSION and waits for the answer; a program whose
// window does not answer is ended, and one without an answer gets no say
// (no block reason) in how long the end waits for it.
#ifndef CORVANE_RUNNER_ANSWERING_WAIT_H_
#define CORVANE_RUNNER_ANSWERING_WAIT_H_

#include <chrono>
#include <functional>

namespace corvane {

// Runs `work` on a new thread and returns once it is done or `limit` has
// passed, whichever comes first; meanwhile the messages sent to this
// thread's windows are handled, while posted ones stay queued. When no
// thread can be started, `work` runs here instead.
void RunAnsweringSentMessages(std::function<void()> work, std::chrono::milliseconds limit);

}  // namespace corvane

#endif  // CORVANE_RUNNER_ANSWERING_WAIT_H_
