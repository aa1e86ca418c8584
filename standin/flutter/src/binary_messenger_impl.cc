#include "flutter/binary_messenger_impl.h"

#include <atomic>
#include <memory>
#include <utility>

#include "flutter_standin_answers.h"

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

// The answer to one incoming message, shared by every copy of its reply.
// Under the messenger's lock the engine cannot shut down between the check
// and the send; once it has, an answer has nowhere to go and is dropped. The
// engine learns of a message left unanswered when the last copy goes.
class PendingResponse {
 public:
  PendingResponse(FlutterDesktopMessengerRef messenger, const FlutterDesktopMessageResponseHandle* handle)
      : messenger_(messenger), handle_(handle) {}

  ~PendingResponse() {
    if (!answered_.load(std::memory_order_acquire)) {
      const MessengerLock lock(messenger_.get());
      if (FlutterDesktopMessengerIsAvailable(messenger_.get())) {
        FlutterStandinMessengerDropResponse(messenger_.get(), handle_);
      }
    }
  }

  PendingResponse(const PendingResponse&) = delete;
  PendingResponse& operator=(const PendingResponse&) = delete;

  // A second answer goes to the engine as well, which drops it.
  void Send(const uint8_t* data, size_t data_size) {
    answered_.store(true, std::memory_order_release);
    const MessengerLock lock(messenger_.get());
    if (FlutterDesktopMessengerIsAvailable(messenger_.get())) {
      FlutterDesktopMessengerSendResponse(messenger_.get(), handle_, data, data_size);
    }
  }

 private:
  const MessengerReference messenger_;
  const FlutterDesktopMessageResponseHandle* const handle_;
  std::atomic<bool> answered_{false};
};

void ForwardToHandler(FlutterDesktopMessengerRef messenger,
                      const FlutterDesktopMessage* message,
                      void* user_data) {
  // A share of the handler, because it may unbind or replace itself while it
  // runs.
  const std::shared_ptr<BinaryMessageHandler> handler =
      *static_cast<const std::shared_ptr<BinaryMessageHandler>*>(user_data);
  auto pending = std::make_shared<PendingResponse>(messenger, message->response_handle);
  BinaryReply reply = [pending](const uint8_t* data, size_t data_size) { pending->Send(data, data_size); };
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
