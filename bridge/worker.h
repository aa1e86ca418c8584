// Worker threads: one new detached thread per slow call. Nothing ever joins
// or waits for them; what a worker needs it owns by copy.
#ifndef CORVANE_BRIDGE_WORKER_H_
#define CORVANE_BRIDGE_WORKER_H_

#include <functional>

#include "bridge/shared_reply.h"

namespace corvane {

inline constexpr char kWorkerStartFailed[] = "worker_start_failed";
inline constexpr char kWorkerStartFailedMessage[] = "Failed to start worker thread";

// Runs `work` on a new detached thread. False when no thread could be
// started; `work` has then been destroyed without running.
bool StartDetachedThread(std::function<void()> work);

// The same for a worker that answers a call: when no thread can be started,
// `reply` is answered with "worker_start_failed" here, and false returned.
bool StartWorker(const SharedReply& reply, std::function<void()> work);

// Makes `count` thread starts fail, as when the system is out of threads,
// after letting the next `after` succeed.
void FailThreadStartsForTesting(int count, int after = 0);

}  // namespace corvane

#endif  // CORVANE_BRIDGE_WORKER_H_
