// The BinaryMessenger of an engine, over its C messenger. Whoever builds
// against it also links the engine's messenger functions.
#ifndef FLUTTER_BINARY_MESSENGER_IMPL_H_
#define FLUTTER_BINARY_MESSENGER_IMPL_H_

#include <map>
#include <memory>
#include <string>

#include "flutter/binary_messenger.h"
#include "flutter_messenger.h"

namespace flutter {

class BinaryMessengerImpl : public BinaryMessenger {
 public:
  // Holds its own reference to `core_messenger` until destroyed.
  explicit BinaryMessengerImpl(FlutterDesktopMessengerRef core_messenger);
  // Unbinds the channels it bound, whose handlers it owns.
  ~BinaryMessengerImpl() override;

  // A message that cannot be sent gets an empty answer at once.
  void Send(const std::string& channel,
            const uint8_t* message,
            size_t message_size,
            BinaryReply reply = nullptr) const override;

  // Every reply handed to a handler keeps the messenger alive and may run on
  // any thread: it answers under the messenger's lock, and not at all once
  // the engine is gone.
  void SetMessageHandler(const std::string& channel, BinaryMessageHandler handler) override;

 private:
  FlutterDesktopMessengerRef messenger_;
  // The C messenger holds pointers to these; map nodes do not move.
  std::map<std::string, std::shared_ptr<BinaryMessageHandler>> handlers_;
};

}  // namespace flutter

#endif  // FLUTTER_BINARY_MESSENGER_IMPL_H_
