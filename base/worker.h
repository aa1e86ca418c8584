// Worker threads: one new detached thread per slow call. Nothing ever joins
// or waits for them; what a worker needs it owns by copy.
#ifndef CORVANE_BASE_WORKER_H_
#define CORVANE_BASE_WORKER_H_

#include <functional>

namespace corvane {

// Runs `work` on a new detached thread. False when no thread could be
// started; `work` has then been destroyed without running.
bool StartDetachedThread(std::function<void()> work);

}  // namespace corvane

#endif  // CORVANE_BASE_WORKER_H_
