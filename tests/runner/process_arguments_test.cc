#include "runner/process_arguments.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ProcessArgumentsTest, WideToUtf8) {
  EXPECT_EQ(WideToUtf8(nullptr), "");
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(WideToUtf8(L"--tray"), "--tray");
  EXPECT_EQ(WideToUtf8(L"K\u00fchl \u6d4b\u8bd5 \U0001F680"), "K\xc3\xbchl \xe6\xb5\x8b\xe8\xaf\x95 \xf0\x9f\x9a\x80");
  // An unpaired surrogate makes the whole argument empty, not a replacement.
  const wchar_t lone_high[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  const wchar_t lone_low[] = {static_cast<wchar_t>(0xDC00), 0};
  EXPECT_EQ(WideToUtf8(lone_high), "");
  EXPECT_EQ(WideToUtf8(lone_low), "");
}

TEST(ProcessArgumentsTest, OnlyTheExactTraySwitchCounts) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{"--tray"}, true},
      {{"--verbose", "--tray"}, true},
      {{}, false},
      {{"--Tray"}, false},
      {{"--TRAY"}, false},
      {{"--tray=1"}, false},
      {{"-tray"}, false},
      {{"--tray "}, false},
      {{"tray"}, false},
      {{"--tra"}, false},
  };
  for (const auto& [arguments, tray] : cases) {
    EXPECT_EQ(HasTrayArgument(arguments), tray) << (arguments.empty() ? "(none)" : arguments.back());
  }
}

TEST(ProcessArgumentsTest, ArgumentZeroIsNeverIncluded) {
  // The test runner starts this executable with gtest's own arguments; the
  // program path is not among them.
  for (const auto& argument : ReadProcessArguments()) {
    EXPECT_EQ(argument.find(".exe"), std::string::npos) << argument;
  }
}

}  // namespace
}  // namespace corvane
