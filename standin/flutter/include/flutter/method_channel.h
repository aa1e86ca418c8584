// A named channel of method calls in both directions, over a BinaryMessenger
// and a method codec.
#ifndef FLUTTER_METHOD_CHANNEL_H_
#define FLUTTER_METHOD_CHANNEL_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "flutter/binary_messenger.h"
#include "flutter/encodable_value.h"
#include "flutter/engine_method_result.h"
#include "flutter/method_call.h"
#include "flutter/method_codec.h"
#include "flutter/method_result.h"

namespace flutter {

// Receives the calls from the Dart side on the platform thread, one at a
// time. The result is the handler's to keep, move to another thread and
// answer there.
template <typename T = EncodableValue>
using MethodCallHandler =
    std::function<void(const MethodCall<T>& call, std::unique_ptr<MethodResult<T>> result)>;

template <typename T = EncodableValue>
class MethodChannel {
 public:
  // The messenger and the codec must outlive the channel and its binding.
  MethodChannel(BinaryMessenger* messenger, const std::string& name, const MethodCodec<T>* codec)
      : messenger_(messenger), name_(name), codec_(codec) {}

  MethodChannel(const MethodChannel&) = delete;
  MethodChannel& operator=(const MethodChannel&) = delete;

  // Calls a method on the Dart side. Its answer, if `result` is given, may
  // arrive on any thread; no handler there means not implemented.
  void InvokeMethod(const std::string& method,
                    std::unique_ptr<T> arguments,
                    std::unique_ptr<MethodResult<T>> result = nullptr) {
    const MethodCall<T> call(method, std::move(arguments));
    const std::unique_ptr<std::vector<uint8_t>> message = codec_->EncodeMethodCall(call);
    if (!result) {
      messenger_->Send(name_, message->data(), message->size());
      return;
    }
    std::shared_ptr<MethodResult<T>> shared_result(std::move(result));
    BinaryReply on_reply = [codec = codec_, name = name_, shared_result](const uint8_t* reply,
                                                                         size_t reply_size) {
      if (!codec->DecodeAndProcessResponseEnvelope(reply, reply_size, shared_result.get())) {
        std::cerr << "Unable to decode the answer to a method call on channel " + name + ".\n";
      }
    };
    messenger_->Send(name_, message->data(), message->size(), std::move(on_reply));
  }

  // Binds the handler in the messenger, where it stays after this channel
  // object is gone; nullptr unbinds. Messages that are not a method call are
  // answered as not implemented without reaching the handler.
  void SetMethodCallHandler(MethodCallHandler<T> handler) const {
    if (!handler) {
      messenger_->SetMessageHandler(name_, nullptr);
      return;
    }
    BinaryMessageHandler on_message = [codec = codec_, name = name_, handler = std::move(handler)](
                                          const uint8_t* message, size_t message_size,
                                          BinaryReply reply) {
      std::unique_ptr<MethodCall<T>> call = codec->DecodeMethodCall(message, message_size);
      if (!call) {
        std::cerr << "Unable to decode a method call on channel " + name +
                         "; answered as not implemented.\n";
        reply(nullptr, 0);
        return;
      }
      handler(*call, std::make_unique<EngineMethodResult<T>>(std::move(reply), codec));
    };
    messenger_->SetMessageHandler(name_, std::move(on_message));
  }

 private:
  BinaryMessenger* messenger_;
  std::string name_;
  const MethodCodec<T>* codec_;
};

}  // namespace flutter

#endif  // FLUTTER_METHOD_CHANNEL_H_
