#include "bridge/debug_channel_handler.h"

#include <windows.h>

#include "base/text_conversion.h"
#include "channel/channel_arguments.h"

namespace corvane {

void DebugChannelHandler(const flutter::MethodCall<flutter::EncodableValue>& call,
                         std::unique_ptr<flutter::MethodResult<flutter::EncodableValue>> result) {
  const ArgumentMap arguments = CopyArgumentMap(call.arguments());
  if (call.method_name() != "OutputDebugString") {
    result->NotImplemented();
    return;
  }
  // One call with nothing added, so a viewer shows the line as it was sent,
  // line ends included.
  OutputDebugStringW(Utf8ToWide(ReadStringArgument(arguments, "message")).c_str());
  result->Success();
}

}  // namespace corvane
