// Worker threads: one new detached thread per slow call. Nothing ever joins
// or waits for them; what a worker needs it owns by copy.
#ifndef CORVANE_BASE_WORKER_H_
#define CORVANE_BASE_WORKER_H_

#include <functional>

#include "base/shared_reply.h"

namespace corvane {

inline constexpr char kWorkerStartFailed[] = "worker_start_failed";
inline constexpr char kWorkerStartFailedMessage[] = "Failed to start worker thread";

// Runs `work` on a new detached thread. False when no thread could be
// started; `work` has then been destroyed without running.
bool StartDetachedThread(std::function<void()> work);

// The same for a worker that answers a call: when no thread can be started,
// `reply` is answered with "worker_start_failed" here, and false returned.
bool StartWorker(const SharedReply& reply, std::function<void()> work);

}  // namespace corvane

#endif  // CORVANE_BASE_WORKER_H_
