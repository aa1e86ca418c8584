#include "installer/host_processes.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>

#include "base/installer_close_event.h"
#include "base/instance_names.h"
#include "installer/program_path.h"

namespace corvane {
namespace {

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

std::wstring Number(unsigned long value) { return std::to_wstring(value); }

}  // namespace

InstalledHostProcesses::InstalledHostProcesses(std::wstring program,
                                               std::function<void(const std::wstring&)> log)
    : program_(std::move(program)), log_(std::move(log)) {}

void InstalledHostProcesses::Hold(DWORD process_id) {
  if (std::any_of(held_.begin(), held_.end(),
                  [&](const Held& held) { return held.host.process_id == process_id; })) {
    return;
  }
  UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) {
    // Ended since it was listed: nothing left to ask.
    return;
  }
  DWORD session = 0;
  ProcessIdToSessionId(process_id, &session);
  held_.push_back(Held{RunningHost{process_id, session}, std::move(process)});
}

void InstalledHostProcesses::FindByImagePath() {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) {
    log_(L"Could not list the running processes (error " + Number(GetLastError()) + L").");
    return;
  }
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == 0 || _wcsicmp(entry.szExeFile, L"corvane.exe") != 0) {
      continue;
    }
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    if (process && NamesProgram(ImagePath(process.get()), program_)) {
      Hold(entry.th32ProcessID);
    }
  }
}

std::vector<RunningHost> InstalledHostProcesses::Find() {
  FindByImagePath();
  std::vector<RunningHost> found;
  for (const Held& held : held_) {
    found.push_back(held.host);
  }
  return found;
}

std::optional<std::vector<RunningHost>> InstalledHostProcesses::Ask() {
  std::vector<RunningHost> ended;
  for (const Held& held : held_) {
    if (WaitForSingleObject(held.process.get(), 0) == WAIT_OBJECT_0) {
      ended.push_back(held.host);
    }
  }
  // One signal reaches every host on the machine, also those of another
  // installation path; only the hosts of this one are waited for.
  CloseEvent close = OpenInstallerCloseEvent(EVENT_MODIFY_STATE | SYNCHRONIZE);
  if (close.status == CloseEventStatus::kHeldByAnother) {
    log_(L"The close event " + std::wstring(kInstallerCloseEventName) +
         L" is held by another program (owned by neither the system nor the administrators, or not an event); "
         L"no running Corvane was asked to close.");
    return std::nullopt;
  }
  close_event_ = std::move(close.event);
  if (!close_event_ || !SetEvent(close_event_.get())) {
    log_(L"Could not signal the close event (error " +
         Number(close_event_ ? GetLastError() : close.error) + L").");
  }
  return ended;
}

std::vector<RunningHost> InstalledHostProcesses::WaitForEnd(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::vector<RunningHost> still_running;
  for (const Held& held : held_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
    if (WaitForSingleObject(held.process.get(), wait) != WAIT_OBJECT_0) {
      still_running.push_back(held.host);
    }
  }
  return still_running;
}

void InstalledHostProcesses::Withdraw() {
  if (close_event_) {
    ResetEvent(close_event_.get());
  }
}

}  // namespace corvane
