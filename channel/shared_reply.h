// The reply of one channel call, shared between the handler and the workers
// it starts. The MethodResult lives until the last holder lets go; exactly one
// holder answers.
#ifndef CORVANE_CHANNEL_SHARED_REPLY_H_
#define CORVANE_CHANNEL_SHARED_REPLY_H_

#include <memory>

#include "flutter/encodable_value.h"
#include "flutter/method_result.h"

namespace corvane {

using SharedReply = std::shared_ptr<flutter::MethodResult<flutter::EncodableValue>>;

}  // namespace corvane

#endif  // CORVANE_CHANNEL_SHARED_REPLY_H_
