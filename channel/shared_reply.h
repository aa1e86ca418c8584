// The reply of one channel call, shared between the handler and the workers
// it starts. The MethodResult lives until the last holder lets go; exactly one
// holder answers.
#ifndef CORVANE_CHANNEL_SHARED_REPLY_H_
#define CORVANE_CHANNEL_SHARED_REPLY_H_

#include <functional>
#include <memory>

#include "flutter/encodable_value.h"
#include "flutter/method_result.h"

namespace corvane {

using SharedReply = std::shared_ptr<flutter::MethodResult<flutter::EncodableValue>>;

inline constexpr char kWorkerStartFailed[] = "worker_start_failed";
inline constexpr char kWorkerStartFailedMessage[] = "Failed to start worker thread";

// Runs `work` on a detached worker thread (base/worker.h). When no thread can
// be started, `reply` is answered with "worker_start_failed" here and false
// returned, so the call is answered either way.
bool StartWorker(const SharedReply& reply, std::function<void()> work);

}  // namespace corvane

#endif  // CORVANE_CHANNEL_SHARED_REPLY_H_
