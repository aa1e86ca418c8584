// A MethodResult that remembers every answer it was given.
#ifndef CORVANE_TESTS_AUTOSTART_RECORDING_METHOD_RESULT_H_
#define CORVANE_TESTS_AUTOSTART_RECORDING_METHOD_RESULT_H_

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "flutter/encodable_value.h"
#include "flutter/method_result.h"

namespace corvane::testing {

struct RecordedAnswer {
  enum class Kind { kSuccess, kError, kNotImplemented };
  Kind kind = Kind::kSuccess;
  std::optional<flutter::EncodableValue> value;  // Success value or error details.
  std::string code;
  std::string message;
};

class RecordingMethodResult : public flutter::MethodResult<flutter::EncodableValue> {
 public:
  std::vector<RecordedAnswer> answers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
  }

 protected:
  void SuccessInternal(const flutter::EncodableValue* result) override {
    Record({RecordedAnswer::Kind::kSuccess, Copy(result), {}, {}});
  }
  void ErrorInternal(const std::string& code, const std::string& message,
                     const flutter::EncodableValue* details) override {
    Record({RecordedAnswer::Kind::kError, Copy(details), code, message});
  }
  void NotImplementedInternal() override {
    Record({RecordedAnswer::Kind::kNotImplemented, std::nullopt, {}, {}});
  }

 private:
  static std::optional<flutter::EncodableValue> Copy(const flutter::EncodableValue* value) {
    return value != nullptr ? std::optional<flutter::EncodableValue>(*value) : std::nullopt;
  }
  void Record(RecordedAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(std::move(answer));
  }

  mutable std::mutex mutex_;
  std::vector<RecordedAnswer> answers_;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_AUTOSTART_RECORDING_METHOD_RESULT_H_
