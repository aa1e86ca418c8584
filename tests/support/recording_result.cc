#include "tests/support/recording_result.h"

#include <gtest/gtest.h>

namespace corvane::testing {

void ReplyRecord::Add(Answer answer) {
  {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
  }
  changed_.notify_all();
}

void ReplyRecord::MarkReleased() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

size_t ReplyRecord::count() const {
  std::lock_guard lock(mutex_);
  return answers_.size();
}

std::vector<Answer> ReplyRecord::answers() const {
  std::lock_guard lock(mutex_);
  return answers_;
}

std::optional<Answer> ReplyRecord::Wait(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, limit, [this] { return !answers_.empty(); })) {
    return std::nullopt;
  }
  return answers_.front();
}

bool ReplyRecord::WaitForRelease(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return released_; });
}

Answer ReplyRecord::Single(std::chrono::milliseconds limit) const {
  EXPECT_TRUE(WaitForRelease(limit)) << "the result was never released";
  std::lock_guard lock(mutex_);
  EXPECT_EQ(answers_.size(), 1u) << "a call must be answered exactly once";
  if (answers_.empty()) {
    Answer none;
    none.kind = Answer::Kind::kError;
    none.code = "<none>";
    return none;
  }
  return answers_.front();
}

void RecordingResult::SuccessInternal(const flutter::EncodableValue* result) {
  Answer answer;
  answer.kind = Answer::Kind::kSuccess;
  if (result != nullptr) {
    answer.value = *result;
  }
  answer.thread = std::this_thread::get_id();
  record_->Add(std::move(answer));
}

void RecordingResult::ErrorInternal(const std::string& error_code,
                                    const std::string& error_message,
                                    const flutter::EncodableValue* error_details) {
  Answer answer;
  answer.kind = Answer::Kind::kError;
  answer.code = error_code;
  answer.message = error_message;
  answer.has_details = error_details != nullptr;
  answer.thread = std::this_thread::get_id();
  record_->Add(std::move(answer));
}

void RecordingResult::NotImplementedInternal() {
  Answer answer;
  answer.kind = Answer::Kind::kNotImplemented;
  answer.thread = std::this_thread::get_id();
  record_->Add(std::move(answer));
}

}  // namespace corvane::testing
