#include "installer/running_instance_close.h"

#include <windows.h>

#include <map>
#include <utility>
#include <vector>

#include "base/instance_names.h"
#include "base/unique_handle.h"

namespace corvane {
namespace {

// One window per process: after its first close the host keeps a hidden
// window until it ends, and a second message would only reach that one.
std::map<DWORD, HWND> HostWindowsByProcess() {
  std::map<DWORD, HWND> windows;
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, kWindowClassName, nullptr)) != nullptr) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    if (process_id != 0) {
      windows.emplace(process_id, window);
    }
  }
  return windows;
}

}  // namespace

CloseOutcome CloseRunningInstances(std::chrono::milliseconds patience) {
  const std::map<DWORD, HWND> windows = HostWindowsByProcess();
  if (windows.empty()) {
    return CloseOutcome::kNoneRunning;
  }
  std::vector<UniqueHandle> processes;
  bool all_asked = true;
  for (const auto& [process_id, window] : windows) {
    // Opened before the message is posted, so that a process that ends at
    // once still has a handle to be waited on.
    UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, process_id));
    if (!process || !PostMessageW(window, WM_CLOSE, 0, 0)) {
      all_asked = false;
      continue;
    }
    processes.push_back(std::move(process));
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  bool all_ended = true;
  for (const UniqueHandle& process : processes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
    if (WaitForSingleObject(process.get(), wait) != WAIT_OBJECT_0) {
      all_ended = false;
    }
  }
  if (!all_asked) {
    return CloseOutcome::kNotAsked;
  }
  return all_ended ? CloseOutcome::kEnded : CloseOutcome::kStillRunning;
}

}  // namespace corvane
