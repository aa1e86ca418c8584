// What an engine gives its messenger: where the answers to incoming messages
// go and where native code's own messages go. Both may be called on any
// thread, never after the messenger has shut down, and must not call back
// into the messenger's Lock or Shutdown.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_MESSENGER_SINKS_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_MESSENGER_SINKS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/outgoing_reply.h"

namespace flutter {

// Names one incoming message from its delivery until its answer; never 0 and
// never reused by a messenger.
using ResponseId = uint64_t;

// Told the id of a message about to be delivered, on the delivering thread.
using ResponseIdListener = std::function<void(ResponseId id)>;

using ResponseSink = std::function<void(ResponseId id, std::vector<uint8_t> response)>;
using OutgoingSink =
    std::function<void(std::string channel, std::vector<uint8_t> message, OutgoingReply reply)>;

struct MessengerSinks {
  // Gets the first answer of each delivered message.
  ResponseSink response;
  // Gets what native code sends; without it sending fails.
  OutgoingSink outgoing;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_MESSENGER_SINKS_H_
