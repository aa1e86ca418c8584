/*
 * Hands out method results that raise the tally's in-flight count when made and lower it when
 * destroyed, so one dropped without an answer still lowers it. An answer is encoded first and its
 * kind stored after, both before the count falls, so a caller who waits for zero finds the last
 * answer in place.
 */
#include "tests/bench/call_tally.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flutter/standard_method_codec.h"

namespace corvane::bench {
namespace {

const flutter::StandardMethodCodec& Codec() { return flutter::StandardMethodCodec::GetInstance(); }

// Nobody reads the encoded bytes; this keeps the optimizer from dropping the work of making them.
void Keep(const std::unique_ptr<std::vector<uint8_t>>& reply) { benchmark::DoNotOptimize(reply->data()); }

class TallyResult : public flutter::MethodResult<flutter::EncodableValue> {
 public:
  explicit TallyResult(CallTally& tally) : tally_(tally) { tally_.Start(); }
  ~TallyResult() override { tally_.Finish(); }

 protected:
  void SuccessInternal(const flutter::EncodableValue* result) override {
    Keep(Codec().EncodeSuccessEnvelope(result));
    tally_.set_last_answer(CallTally::Answer::kSuccess);
  }
  void ErrorInternal(const std::string& code, const std::string& message,
                     const flutter::EncodableValue* details) override {
    Keep(Codec().EncodeErrorEnvelope(code, message, details));
    tally_.set_last_answer(CallTally::Answer::kError);
  }
  void NotImplementedInternal() override {
    tally_.set_last_answer(CallTally::Answer::kNotImplemented);
  }

 private:
  CallTally& tally_;
};

}  // namespace

std::unique_ptr<flutter::MethodResult<flutter::EncodableValue>> CallTally::NewResult() {
  return std::make_unique<TallyResult>(*this);
}

void CallTally::WaitUntilAtMost(int limit) const {
  // Polls rather than being woken, so a return can come some time after the count has dropped.
  while (in_flight_ > limit) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

}  // namespace corvane::bench
