// What the close action reads from the data corvane.wxs hands it.
#include <gtest/gtest.h>

#include "installer/close_data.h"

namespace corvane::testing {
namespace {

constexpr wchar_t kProgram[] = L"C:\\Program Files\\Corvane\\corvane.exe";

TEST(CloseDataTest, ThePathStaysWholeWhateverTheSecondsAre) {
  struct Case {
    std::wstring text;
    std::optional<CloseData> read;
  };
  const std::wstring program = kProgram;
  const Case cases[] = {
      {program + L"|30", CloseData{program, 30, false}},
      {program + L"|1", CloseData{program, 1, false}},
      {program + L"|600", CloseData{program, 600, false}},
      // What a deployment may set CLOSE_WAIT_SECONDS to: none of it moves
      // the path, and anything but a whole number in bounds is the default.
      {program + L"|1 x", CloseData{program, 30, true}},
      {program + L"|1|x", CloseData{program, 30, true}},
      {program + L"| 5", CloseData{program, 30, true}},
      {program + L"|+5", CloseData{program, 30, true}},
      {program + L"|5s", CloseData{program, 30, true}},
      {program + L"|0", CloseData{program, 30, true}},
      {program + L"|601", CloseData{program, 30, true}},
      {program + L"|99999999999999999999", CloseData{program, 30, true}},
      {program + L"|", CloseData{program, 30, true}},
      {program, CloseData{program, 30, true}},
      {L"\\\\server\\share\\Corvane\\corvane.exe|5", CloseData{L"\\\\server\\share\\Corvane\\corvane.exe", 5, false}},
      // The order the data had before: the seconds where the path belongs.
      {L"30 " + program, std::nullopt},
      {L"corvane.exe|30", std::nullopt},
      {L"Corvane\\corvane.exe|30", std::nullopt},
      {L"\\Corvane\\corvane.exe|30", std::nullopt},
      {L"C:corvane.exe|30", std::nullopt},
      {L"|30", std::nullopt},
      {L"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(ReadCloseData(c.text), c.read);
  }
}

}  // namespace
}  // namespace corvane::testing
