// The handler of "com.tidewell.app/vpn": picks the operation by method name
// and answers on the platform thread or from a worker, exactly once.
#ifndef CORVANE_BRIDGE_VPN_CHANNEL_HANDLER_H_
#define CORVANE_BRIDGE_VPN_CHANNEL_HANDLER_H_

#include <memory>

#include "flutter/encodable_value.h"
#include "flutter/method_call.h"
#include "flutter/method_result.h"

namespace corvane {

inline constexpr char kVpnChannelName[] = "com.tidewell.app/vpn";

void VpnChannelHandler(const flutter::MethodCall<flutter::EncodableValue>& call,
                       std::unique_ptr<flutter::MethodResult<flutter::EncodableValue>> result);

}  // namespace corvane

#endif  // CORVANE_BRIDGE_VPN_CHANNEL_HANDLER_H_
