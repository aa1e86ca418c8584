#include "flutter/binary_messenger_impl.h"

#include <memory>
#include <utility>

namespace flutter {
namespace {

// One reference to the C messenger, given back when the last copy of a reply
// that shares it is gone.
class MessengerReference {
 public:
  explicit MessengerReference(FlutterDesktopMessengerRef messenger)
      : messenger_(FlutterDesktopMessengerAddRef(messenger)) {}
  ~MessengerReference() { FlutterDesktopMessengerRelease(messenger_); }

  MessengerReference(const MessengerReference&) = delete;
  MessengerReference& operator=(const MessengerReference&) = delete;

  FlutterDesktopMessengerRef get() const { return messenger_; }

 private:
  FlutterDesktopMessengerRef messenger_;
};

class MessengerLock {
 public:
  explicit MessengerLock(FlutterDesktopMessengerRef messenger)
      : messenger_(FlutterDesktopMessengerLock(messenger)) {}
  ~MessengerLock() { FlutterDesktopMessengerUnlock(messenger_); }

  MessengerLock(const MessengerLock&) = delete;
  MessengerLock& operator=(const MessengerLock&) = delete;

 private:
  FlutterDesktopMessengerRef messenger_;
};

void ForwardToHandler(FlutterDesktopMessengerRef messenger,
                      const FlutterDesktopMessage* message,
                      void* user_data) {
  // A share of the handler, because it may unbind or replace itself while it
  // runs.
  const std::shared_ptr<BinaryMessageHandler> handler =
      *static_cast<const std::shared_ptr<BinaryMessageHandler>*>(user_data);
  auto reference = std::make_shared<const MessengerReference>(messenger);
  const FlutterDesktopMessageResponseHandle* response_handle = message->response_handle;
  BinaryReply reply = [reference, response_handle](const uint8_t* data, size_t data_size) {
    // Under the lock the engine cannot shut down between the check and the
    // send; once it has, the answer has nowhere to go and is dropped.
    const MessengerLock lock(reference->get());
    if (FlutterDesktopMessengerIsAvailable(reference->get())) {
      FlutterDesktopMessengerSendResponse(reference->get(), response_handle, data, data_size);
    }
  };
  (*handler)(message->message, message->message_size, std::move(reply));
}

void ForwardReply(const uint8_t* data, size_t data_size, void* user_data) {
  const std::unique_ptr<BinaryReply> reply(static_cast<BinaryReply*>(user_data));
  (*reply)(data, data_size);
}

}  // namespace

BinaryMessengerImpl::BinaryMessengerImpl(FlutterDesktopMessengerRef core_messenger)
    : messenger_(FlutterDesktopMessengerAddRef(core_messenger)) {}

BinaryMessengerImpl::~BinaryMessengerImpl() {
  for (const auto& [channel, handler] : handlers_) {
    FlutterDesktopMessengerSetCallback(messenger_, channel.c_str(), nullptr, nullptr);
  }
  FlutterDesktopMessengerRelease(messenger_);
}

void BinaryMessengerImpl::Send(const std::string& channel,
                               const uint8_t* message,
                               size_t message_size,
                               BinaryReply reply) const {
  if (!reply) {
    FlutterDesktopMessengerSend(messenger_, channel.c_str(), message, message_size);
    return;
  }
  // The C messenger owns the reply from a successful send until it calls
  // ForwardReply, which it does exactly once.
  auto owned_reply = std::make_unique<BinaryReply>(std::move(reply));
  if (FlutterDesktopMessengerSendWithReply(messenger_, channel.c_str(), message, message_size,
                                           &ForwardReply, owned_reply.get())) {
    static_cast<void>(owned_reply.release());
    return;
  }
  (*owned_reply)(nullptr, 0);
}

void BinaryMessengerImpl::SetMessageHandler(const std::string& channel,
                                            BinaryMessageHandler handler) {
  if (!handler) {
    FlutterDesktopMessengerSetCallback(messenger_, channel.c_str(), nullptr, nullptr);
    handlers_.erase(channel);
    return;
  }
  std::shared_ptr<BinaryMessageHandler>& stored = handlers_[channel];
  stored = std::make_shared<BinaryMessageHandler>(std::move(handler));
  FlutterDesktopMessengerSetCallback(messenger_, channel.c_str(), &ForwardToHandler, &stored);
}

}  // namespace flutter
