// Raw messages between native code and the Dart side, by channel name.
#ifndef FLUTTER_BINARY_MESSENGER_H_
#define FLUTTER_BINARY_MESSENGER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace flutter {

// Answers one message. Call it once, from any thread; no data (null, 0)
// means the message had no handler.
using BinaryReply = std::function<void(const uint8_t* reply, size_t reply_size)>;

// Receives a channel's messages on the platform thread. The message bytes
// are valid only during the call; the reply may be kept and called later.
using BinaryMessageHandler =
    std::function<void(const uint8_t* message, size_t message_size, BinaryReply reply)>;

class BinaryMessenger {
 public:
  BinaryMessenger() = default;
  virtual ~BinaryMessenger() = default;

  BinaryMessenger(const BinaryMessenger&) = delete;
  BinaryMessenger& operator=(const BinaryMessenger&) = delete;

  // Sends a message to the Dart side; `reply`, when given, receives its
  // answer exactly once.
  virtual void Send(const std::string& channel,
                    const uint8_t* message,
                    size_t message_size,
                    BinaryReply reply = nullptr) const = 0;

  // Replaces the channel's handler; nullptr unbinds the channel.
  virtual void SetMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;
};

}  // namespace flutter

#endif  // FLUTTER_BINARY_MESSENGER_H_
