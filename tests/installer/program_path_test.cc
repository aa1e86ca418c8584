// Which task action paths name the installed executable.
#include <gtest/gtest.h>

#include "installer/program_path.h"

namespace corvane::testing {
namespace {

constexpr wchar_t kProgram[] = L"C:\\Program Files\\Corvane\\corvane.exe";

TEST(ProgramPathTest, TheSameFullPathInAnyLetterCaseQuotingOrVariables) {
  struct Case {
    const wchar_t* action_path;
    bool names_program;
  };
  const Case cases[] = {
      {L"C:\\Program Files\\Corvane\\corvane.exe", true},
      {L"c:\\PROGRAM FILES\\corvane\\CORVANE.EXE", true},
      {L"\"C:\\Program Files\\Corvane\\corvane.exe\"", true},
      {L"  \"C:\\Program Files\\Corvane\\corvane.exe\" ", true},
      {L"%ProgramFiles%\\Corvane\\corvane.exe", true},
      {L"%CORVANE_NO_SUCH_VARIABLE%\\Corvane\\corvane.exe", false},
      {L"C:\\Program Files\\Corvane Beta\\corvane.exe", false},
      {L"C:\\Program Files\\Corvane\\corvane.exe.old", false},
      {L"C:\\Program Files\\Corvane\\corvane", false},
      {L"corvane.exe", false},
      {L"\"\"", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "action path " << ::testing::PrintToString(std::wstring(c.action_path)));
    EXPECT_EQ(NamesProgram(c.action_path, kProgram), c.names_program);
  }
}

TEST(ProgramPathTest, NoProgramNamesNothing) {
  EXPECT_FALSE(NamesProgram(L"", L""));
  EXPECT_FALSE(NamesProgram(kProgram, L""));
}

}  // namespace
}  // namespace corvane::testing
