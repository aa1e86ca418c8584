#include "tests/bench/call_tally.h"

#include <chrono>
#include <string>
#include <thread>

namespace corvane::bench {
namespace {

class TallyResult : public flutter::MethodResult<flutter::EncodableValue> {
 public:
  explicit TallyResult(CallTally& tally) : tally_(tally) { tally_.Start(); }
  ~TallyResult() override { tally_.Finish(); }

 protected:
  void SuccessInternal(const flutter::EncodableValue*) override {
    tally_.set_last_answer(CallTally::Answer::kSuccess);
  }
  void ErrorInternal(const std::string&, const std::string&,
                     const flutter::EncodableValue*) override {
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
  while (in_flight_ > limit) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

}  // namespace corvane::bench
