// The engine's count of wrong answers, which the storm and every test whose
// host is still running at its end rely on: a handler in the host's process
// that answers one call twice and leaves another unanswered must show as 1
// and 1, and the tests' verdict must fail on it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/host_process.h"

namespace corvane::testing {
namespace {

using flutter::MethodAnswer;

constexpr char kFaulty[] = "standin/faulty_answers";

bool Mentions(const ::testing::TestPartResultArray& failures, const std::string& part) {
  for (int i = 0; i < failures.size(); ++i) {
    if (std::string(failures.GetTestPartResult(i).message()).find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(AnswerFaultsTest, ACallAnsweredTwiceAndOneNeverAnsweredAreCountedAndFailTheVerdict) {
  InstallFolder folder;
  auto host = HostProcess::Start(folder);
  ASSERT_TRUE(host);
  const HWND window = host->WaitForWindow(true);
  ASSERT_NE(window, nullptr);

  EXPECT_EQ(host->Call(kFaulty, "answerTwice").kind, MethodAnswer::Kind::kSuccess);
  ASSERT_NE(host->driver().Send(kFaulty, flutter::EncodeStandardMethodCall("answerNever")), 0u);
  // Messages reach the handlers in order: once this one is answered, the
  // one before it has been handled.
  EXPECT_EQ(host->Call(kFaulty, "anythingElse").kind, MethodAnswer::Kind::kNotImplemented);

  const auto faults = host->driver().WaitForAnswerFaults(kHostPatience);
  ASSERT_TRUE(faults.has_value());
  EXPECT_EQ(faults->second_answers, 1);
  EXPECT_EQ(faults->unanswered_results, 1);

  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    host->ExpectEveryCallAnsweredOnce();
  }
  EXPECT_EQ(failures.size(), 2);
  EXPECT_TRUE(Mentions(failures, "calls answered more than once"));
  EXPECT_TRUE(Mentions(failures, "results destroyed without an answer"));

  // Ended here, so that the fixture's own verdict at the end does not judge
  // this host again.
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(host->WaitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace corvane::testing
