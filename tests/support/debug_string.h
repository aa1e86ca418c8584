// What a debugger reads of one OUTPUT_DEBUG_STRING_EVENT: the text the
// process wrote, from its memory, in either of the two forms Windows hands
// on.
#ifndef CORVANE_TESTS_SUPPORT_DEBUG_STRING_H_
#define CORVANE_TESTS_SUPPORT_DEBUG_STRING_H_

#include <windows.h>

#include <string>

namespace corvane::testing {

struct DebugString {
  // Without the terminating NULs; an ANSI string converted from the
  // system's code page.
  std::wstring text;
  // Whether the process wrote it as UTF-16 (OutputDebugStringW).
  bool unicode = false;
};

// `process` is the debuggee's handle from its CREATE_PROCESS_DEBUG_EVENT (or
// its creation), able to read its memory.
DebugString ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info);

// Closes the file handles that a debug event hands the debugger (the
// image's and each library's), which are the debugger's to close.
void CloseDebugEventFiles(const DEBUG_EVENT& event);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_DEBUG_STRING_H_
