// The handler of "com.tidewell.app/debug": the user interface's log lines go
// to the debugger output, unchanged.
#ifndef CORVANE_BRIDGE_DEBUG_CHANNEL_HANDLER_H_
#define CORVANE_BRIDGE_DEBUG_CHANNEL_HANDLER_H_

#include <memory>

#include "flutter/encodable_value.h"
#include "flutter/method_call.h"
#include "flutter/method_result.h"

namespace corvane {

inline constexpr char kDebugChannelName[] = "com.tidewell.app/debug";

void DebugChannelHandler(const flutter::MethodCall<flutter::EncodableValue>& call,
                         std::unique_ptr<flutter::MethodResult<flutter::EncodableValue>> result);

}  // namespace corvane

#endif  // CORVANE_BRIDGE_DEBUG_CHANNEL_HANDLER_H_
