/*
 * Runs the work on a detached thread, or answers the reply itself when none starts; a caller must
 * not answer after false.
 */
#include "channel/shared_reply.h"

#include <utility>

#include "base/worker.h"

namespace corvane {

bool StartWorker(const SharedReply& reply, std::function<void()> work) {
  if (StartDetachedThread(std::move(work))) {
    return true;
  }
  reply->Error(kWorkerStartFailed, kWorkerStartFailedMessage);
  return false;
}

}  // namespace corvane
