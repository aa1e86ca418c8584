#include "tests/support/debug_string.h"

#include <vector>

namespace corvane::testing {

DebugString ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
  DebugString string;
  string.unicode = info.fUnicode != 0;
  const size_t unit = string.unicode ? sizeof(wchar_t) : 1;
  std::vector<char> bytes(info.nDebugStringLength * unit);
  SIZE_T read = 0;
  ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), bytes.size(), &read);
  if (string.unicode) {
    string.text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), read / sizeof(wchar_t));
  } else {
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(read), nullptr, 0);
    string.text.resize(static_cast<size_t>(size));
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(read), string.text.data(), size);
  }
  while (!string.text.empty() && string.text.back() == L'\0') {
    string.text.pop_back();
  }
  return string;
}

void CloseDebugEventFiles(const DEBUG_EVENT& event) {
  switch (event.dwDebugEventCode) {
    case CREATE_PROCESS_DEBUG_EVENT:
      CloseHandle(event.u.CreateProcessInfo.hFile);
      break;
    case LOAD_DLL_DEBUG_EVENT:
      CloseHandle(event.u.LoadDll.hFile);
      break;
    default:
      break;
  }
}

}  // namespace corvane::testing
