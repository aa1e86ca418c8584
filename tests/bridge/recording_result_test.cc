// The in-process answer recorder, on which every channel test's "answered
// exactly once" rests: an answer given twice, or none, must fail its verdict.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/channel_test.h"

namespace corvane::testing {
namespace {

using Result = std::unique_ptr<flutter::MethodResult<flutter::EncodableValue>>;
using MethodCall = flutter::MethodCall<flutter::EncodableValue>;

TEST(RecordingResultTest, AnAnswerGivenTwiceOrNeverFailsTheVerdict) {
  const auto twice = CallHandler(
      [](const MethodCall&, Result result) {
        result->Success();
        result->Error("late", "a second answer");
      },
      "twice");
  EXPECT_EQ(twice->count(), 2u);
  EXPECT_NONFATAL_FAILURE(twice->Single(), "a call must be answered exactly once");

  const auto never = CallHandler([](const MethodCall&, Result result) { result.reset(); }, "never");
  EXPECT_EQ(never->count(), 0u);
  EXPECT_NONFATAL_FAILURE(never->Single(), "a call must be answered exactly once");
}

}  // namespace
}  // namespace corvane::testing
