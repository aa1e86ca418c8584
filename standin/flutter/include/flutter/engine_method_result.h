// The MethodResult a method channel hands to its handler: it encodes the
// answer with the channel's codec and sends it through the message's reply.
#ifndef FLUTTER_ENGINE_METHOD_RESULT_H_
#define FLUTTER_ENGINE_METHOD_RESULT_H_

#include <atomic>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flutter/binary_messenger.h"
#include "flutter/encodable_value.h"
#include "flutter/method_codec.h"
#include "flutter/method_result.h"

namespace flutter {

// Answered once, from any thread. Later answers are ignored with a line on
// standard error (and passed on to the engine, which drops them and counts
// them). Destroyed unanswered, it warns and sends nothing: the call stays
// unanswered.
template <typename T = EncodableValue>
class EngineMethodResult : public MethodResult<T> {
 public:
  EngineMethodResult(BinaryReply reply, const MethodCodec<T>* codec)
      : reply_(std::move(reply)), codec_(codec) {}

  ~EngineMethodResult() override {
    if (!answered_.load(std::memory_order_acquire)) {
      std::cerr << std::string(
          "Warning: a method call's result was destroyed without an answer; the call stays "
          "unanswered.\n");
    }
  }

 protected:
  void SuccessInternal(const T* result) override {
    if (Claim()) {
      Reply(codec_->EncodeSuccessEnvelope(result));
    }
  }

  void ErrorInternal(const std::string& error_code,
                     const std::string& error_message,
                     const T* error_details) override {
    if (Claim()) {
      Reply(codec_->EncodeErrorEnvelope(error_code, error_message, error_details));
    }
  }

  void NotImplementedInternal() override {
    if (Claim()) {
      Reply(nullptr);
    }
  }

 private:
  // True for the first answer only; two threads answering at once still
  // send one reply.
  bool Claim() {
    if (answered_.exchange(true, std::memory_order_acq_rel)) {
      std::cerr << std::string(
          "Error: a method call was answered more than once; the later answer is ignored.\n");
      if (reply_) {
        reply_(nullptr, 0);
      }
      return false;
    }
    return true;
  }

  void Reply(std::unique_ptr<std::vector<uint8_t>> encoded) {
    if (!reply_) {
      return;
    }
    if (encoded) {
      reply_(encoded->data(), encoded->size());
    } else {
      reply_(nullptr, 0);
    }
  }

  // Never changed after construction: two threads may answer at once.
  const BinaryReply reply_;
  const MethodCodec<T>* codec_;
  std::atomic<bool> answered_{false};
};

}  // namespace flutter

#endif  // FLUTTER_ENGINE_METHOD_RESULT_H_
