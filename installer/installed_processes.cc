#include "installer/installed_processes.h"

#include <wtsapi32.h>

#include <cwchar>

#include "base/unique_handle.h"
#include "installer/program_path.h"
#include "installer/sid_text.h"

namespace corvane {
namespace {

struct WtsMemoryKind {
  using Handle = WTS_PROCESS_INFOW*;
  static bool IsNone(Handle memory) { return memory == nullptr; }
  static void Free(Handle memory) { WTSFreeMemory(memory); }
};
using UniqueWtsProcesses = UniqueResource<WtsMemoryKind>;

ProcessImage ReadImage(DWORD process_id, const std::wstring& program) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  const std::wstring path = process ? ImagePath(process.get()) : std::wstring();
  if (path.empty()) {
    return ProcessImage::kUnreadable;
  }
  return NamesProgram(path, program) ? ProcessImage::kProgram : ProcessImage::kOther;
}

// The listing's own account of the process's user; its token's where the
// listing has none.
std::wstring UserOf(const WTS_PROCESS_INFOW& process) {
  if (process.pUserSid != nullptr) {
    return SidText(process.pUserSid);
  }
  const UniqueHandle opened(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.ProcessId));
  UniqueHandle token;
  if (!opened || !OpenProcessToken(opened.get(), TOKEN_QUERY, token.Receive())) {
    return {};
  }
  return TokenUser(token.get());
}

}  // namespace

std::wstring ImagePath(HANDLE process) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = static_cast<DWORD>(path.size());
    if (QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
      path.resize(size);
      return path;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      break;
    }
    path.resize(path.size() * 2);
  }
  return {};
}

ProcessSightings ProcessesNamedLike(const std::wstring& program) {
  ProcessSightings sightings;
  const std::wstring name = FileNameOf(program);
  UniqueWtsProcesses listed;
  DWORD count = 0;
  if (!WTSEnumerateProcessesW(WTS_CURRENT_SERVER_HANDLE, 0, 1, listed.Receive(), &count)) {
    sightings.error = GetLastError();
    return sightings;
  }
  for (DWORD index = 0; index < count; ++index) {
    const WTS_PROCESS_INFOW& process = listed.get()[index];
    if (process.ProcessId == 0 || process.pProcessName == nullptr || _wcsicmp(process.pProcessName, name.c_str()) != 0) {
      continue;
    }
    sightings.processes.push_back(
        ProcessSighting{process.ProcessId, process.SessionId, ReadImage(process.ProcessId, program), UserOf(process)});
  }
  return sightings;
}

}  // namespace corvane
