#include "tests/e2e/process_measures.h"

#include <psapi.h>
#include <tlhelp32.h>

namespace corvane::testing {

std::optional<size_t> ThreadCountOf(DWORD process_id) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return std::nullopt;
  }
  size_t count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == process_id) {
      ++count;
    }
  }
  CloseHandle(snapshot);
  return count;
}

std::optional<size_t> PrivateBytesOf(HANDLE process) {
  // The commit charge: the same figure as PrivateUsage on Windows, and the
  // one of the two that Wine fills in for a process other than the caller.
  // Under Wine 8 it does not follow the committed MEM_PRIVATE regions
  // closely: it was seen nearly flat (+1 MiB) over a storm in which they
  // grew by 5 MiB.
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(process, &counters, sizeof(counters)) || counters.PagefileUsage == 0) {
    return std::nullopt;
  }
  return counters.PagefileUsage;
}

bool AnswersWithin(HWND window, std::chrono::milliseconds limit, int attempts) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    DWORD_PTR ignored = 0;
    if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(limit.count()), &ignored) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace corvane::testing
