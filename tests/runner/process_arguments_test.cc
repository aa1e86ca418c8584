#include "runner/process_arguments.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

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
