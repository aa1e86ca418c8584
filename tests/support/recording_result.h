// A MethodResult that records every answer it gets, for driving channel
// handlers directly. The test keeps the record; the handler owns the result.
#ifndef CORVANE_TESTS_SUPPORT_RECORDING_RESULT_H_
#define CORVANE_TESTS_SUPPORT_RECORDING_RESULT_H_

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "flutter/encodable_value.h"
#include "flutter/method_result.h"

namespace corvane::testing {

inline constexpr std::chrono::seconds kPatience{30};

struct Answer {
  enum class Kind { kSuccess, kError, kNotImplemented };
  Kind kind = Kind::kSuccess;
  std::optional<flutter::EncodableValue> value;  // success value, if any
  std::string code;
  std::string message;
  bool has_details = false;
  std::thread::id thread;

  bool IsSuccess() const { return kind == Kind::kSuccess; }
  bool IsError(const std::string& expected_code, const std::string& expected_message) const {
    return kind == Kind::kError && code == expected_code && message == expected_message && !has_details;
  }
};

class ReplyRecord {
 public:
  void Add(Answer answer);
  void MarkReleased();

  size_t count() const;
  std::vector<Answer> answers() const;

  // The first answer, once it has come; nothing if none came within `limit`.
  std::optional<Answer> Wait(std::chrono::milliseconds limit = kPatience) const;

  // Waits until the result object is destroyed: from then on no further
  // answer can come, so count() is final.
  bool WaitForRelease(std::chrono::milliseconds limit = kPatience) const;

  // Waits for release and returns the only answer; fails the test when there
  // was not exactly one.
  Answer Single(std::chrono::milliseconds limit = kPatience) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Answer> answers_;
  bool released_ = false;
};

class RecordingResult : public flutter::MethodResult<flutter::EncodableValue> {
 public:
  explicit RecordingResult(std::shared_ptr<ReplyRecord> record) : record_(std::move(record)) {}
  ~RecordingResult() override { record_->MarkReleased(); }

 protected:
  void SuccessInternal(const flutter::EncodableValue* result) override;
  void ErrorInternal(const std::string& error_code,
                     const std::string& error_message,
                     const flutter::EncodableValue* error_details) override;
  void NotImplementedInternal() override;

 private:
  std::shared_ptr<ReplyRecord> record_;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_RECORDING_RESULT_H_
