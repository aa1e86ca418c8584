// The debug channel writes each line to the debugger output in one piece.
// The test starts a copy of itself under a debugger of its own and reads what
// the copy writes through the channel.
#include "bridge/debug_channel_handler.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/channel_test.h"
#include "tests/support/debug_string.h"
#include "core/library_loader.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;

// Marks the process as the debuggee. The parent sets it just for the start of the child, and the
// child's test fails at once without it.
constexpr char kChildVariable[] = "CORVANE_DEBUG_CHANNEL_CHILD";

const wchar_t kOutsideAscii[] = L"K\u00fchl: Verbindung hergestellt \u2713 \u6d4b\u8bd5";

// Converts in two passes: the first asks for the size, the second fills the buffer. As the length
// is passed explicitly, the size counts no terminating NUL and the string ends with its last
// character.
std::string Utf8(const std::wstring& wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

// In the child: the lines the parent expects, in order.
TEST(DebugChannelChild, WriteLines) {
  ASSERT_NE(GetEnvironmentVariableA(kChildVariable, nullptr, 0), 0u) << "runs only as the debuggee of DebugChannelTest";
  CallHandler(DebugChannelHandler, "OutputDebugString", Args({{"message", EncodableValue(Utf8(kOutsideAscii))}}));
  CallHandler(DebugChannelHandler, "OutputDebugString", Args({{"message", EncodableValue("first\r\nsecond\n")}}));
  // No arguments at all still write a line, an empty one, which the parent expects in third place.
  CallHandler(DebugChannelHandler, "OutputDebugString", EncodableValue());
  // Differs from the real method name only in its first letter. It must write nothing, so "never"
  // is missing from the parent's list.
  CallHandler(DebugChannelHandler, "outputDebugString", Args({{"message", EncodableValue("never")}}));
  // The length 9 covers "cut", the NUL and "short" (3 + 1 + 5); without it the string would end at
  // the NUL before the channel ever saw it.
  CallHandler(DebugChannelHandler, "OutputDebugString",
              Args({{"message", EncodableValue(std::string("cut\0short", 9))}}));
  CallHandler(DebugChannelHandler, "OutputDebugString", Args({{"message", EncodableValue("end")}}));
}

// Runs this executable's child test under a debugger and collects every
// debug string it writes.
// What a debugger reading the line in the ANSI code page sees of `line`:
// Wine hands debuggers the narrow form of every debug string.
std::wstring AsSeenInAnsi(const std::wstring& line) {
  // Goes to the code page and back. A character the code page lacks is replaced on the way, so the
  // expected text suffers the same loss as the text the debugger receives.
  const int narrow_size =
      WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(narrow_size), '\0');
  WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), narrow.data(), narrow_size, nullptr,
                      nullptr);
  const int wide_size = MultiByteToWideChar(CP_ACP, 0, narrow.data(), narrow_size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, narrow.data(), narrow_size, wide.data(), wide_size);
  return wide;
}

// `unicode` records in which form the child's string arrived, which decides whether it is compared
// as sent or after the trip through the code page.
struct DebugLine {
  std::wstring text;
  bool unicode = false;
};

std::vector<DebugLine> RunChildUnderDebugger() {
  std::wstring command = L"\"" + system_loader::ExecutablePath() + L"\" --gtest_filter=DebugChannelChild.WriteLines";
  SetEnvironmentVariableA(kChildVariable, "1");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                                      nullptr, nullptr, &startup, &process);
  SetEnvironmentVariableA(kChildVariable, nullptr);
  EXPECT_TRUE(started);
  std::vector<DebugLine> lines;
  if (!started) {
    return lines;
  }
  for (bool running = true; running;) {
    DEBUG_EVENT event{};
    if (!WaitForDebugEvent(&event, 60000)) {
      ADD_FAILURE() << "the child stopped sending debug events";
      TerminateProcess(process.hProcess, 1);
      break;
    }
    DWORD continuation = DBG_CONTINUE;

    CloseDebugEventFiles(event);
    switch (event.dwDebugEventCode) {
      case OUTPUT_DEBUG_STRING_EVENT: {
        const DebugString string = ReadDebugString(process.hProcess, event.u.DebugString);
        lines.push_back({string.text, string.unicode});
        break;
      }
      case EXCEPTION_DEBUG_EVENT:
        continuation = DBG_EXCEPTION_NOT_HANDLED;
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        running = false;
        break;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continuation);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return lines;
}

TEST(DebugChannelTest, EachMessageReachesTheDebuggerOutputAsOneUnchangedString) {
  const auto lines = RunChildUnderDebugger();
  // The runtime may write lines of its own; ours come in order, as sent.
  // A message holding a NUL is written up to it.
  const std::vector<std::wstring> sent = {kOutsideAscii, L"first\r\nsecond\n", L"", L"cut", L"end"};
  std::vector<std::wstring> expected, ours;
  for (const auto& line : lines) {
    const auto as_seen = [&line](const std::wstring& text) { return line.unicode ? text : AsSeenInAnsi(text); };
    // Skips whatever the runtime wrote before our first line. From then on each line counts, so a
    // foreign line in between makes the test fail.
    if (ours.empty() && line.text != as_seen(sent.front())) continue;
    // Pairs the line with the message at the same position: with three lines collected, the next
    // is compared with sent[3], "cut". Past the end, index 0 merely keeps the access in range, and
    // the size check below then fails.
    expected.push_back(as_seen(sent[ours.size() < sent.size() ? ours.size() : 0]));
    ours.push_back(line.text);
  }
  ASSERT_EQ(ours.size(), sent.size());
  EXPECT_EQ(ours, expected);
}

TEST(DebugChannelTest, Answers) {
  // The argument is a number instead of a map, and the method still answers with success.
  EXPECT_TRUE(CallHandler(DebugChannelHandler, "OutputDebugString", EncodableValue(5))->Single().IsSuccess());
  EXPECT_EQ(CallHandler(DebugChannelHandler, "OutputDebugStringW", EncodableValue())->Single().kind,
            Answer::Kind::kNotImplemented);
  EXPECT_EQ(CallHandler(DebugChannelHandler, "outputDebugString", EncodableValue())->Single().kind,
            Answer::Kind::kNotImplemented);
}

}  // namespace
}  // namespace corvane::testing
