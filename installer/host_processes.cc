#include "installer/host_processes.h"

#include <windows.h>
#include <restartmanager.h>
#include <sddl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>

#include "base/instance_names.h"
#include "installer/program_path.h"

namespace corvane {
namespace {

// Only the system and administrators may open the event, as every host
// creates it; whoever of the two comes first makes it.
constexpr wchar_t kCloseEventAccess[] = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)";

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

UniqueHandle CreateCloseEvent() {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kCloseEventAccess, SDDL_REVISION_1, &descriptor,
                                                            nullptr)) {
    return {};
  }
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
  UniqueHandle event(CreateEventW(&attributes, TRUE, FALSE, kInstallerCloseEventName));
  LocalFree(descriptor);
  return event;
}

std::wstring Number(unsigned long value) { return std::to_wstring(value); }

}  // namespace

InstalledHostProcesses::InstalledHostProcesses(std::wstring program,
                                               std::function<void(const std::wstring&)> log)
    : program_(std::move(program)), log_(std::move(log)) {}

InstalledHostProcesses::~InstalledHostProcesses() {
  StopShutdown();
  if (session_started_) {
    RmEndSession(session_);
  }
}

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

void InstalledHostProcesses::FindThroughRestartManager() {
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  DWORD error = RmStartSession(&session_, 0, key);
  if (error != ERROR_SUCCESS) {
    log_(L"The Restart Manager could not start a session (error " + Number(error) + L").");
    return;
  }
  session_started_ = true;
  LPCWSTR files[] = {program_.c_str()};
  error = RmRegisterResources(session_, 1, files, 0, nullptr, 0, nullptr);
  std::vector<RM_PROCESS_INFO> listed;
  UINT needed = 0;
  DWORD reasons = 0;
  for (int attempt = 0; error == ERROR_SUCCESS || error == ERROR_MORE_DATA; ++attempt) {
    UINT count = static_cast<UINT>(listed.size());
    error = RmGetList(session_, &needed, &count, listed.empty() ? nullptr : listed.data(), &reasons);
    if (error == ERROR_SUCCESS) {
      listed.resize(count);
      break;
    }
    if (error != ERROR_MORE_DATA || attempt == 4) {
      break;
    }
    listed.resize(needed);
  }
  if (error != ERROR_SUCCESS) {
    log_(L"The Restart Manager could not list what uses " + program_ + L" (error " + Number(error) + L").");
    return;
  }
  for (const RM_PROCESS_INFO& process : listed) {
    Hold(process.Process.dwProcessId);
  }
  restart_manager_listed_ = !listed.empty();
  log_(L"The Restart Manager listed " + Number(static_cast<unsigned long>(listed.size())) +
       L" process(es) using " + program_ + L".");
}

std::vector<RunningHost> InstalledHostProcesses::Find() {
  FindByImagePath();
  FindThroughRestartManager();
  std::vector<RunningHost> found;
  for (const Held& held : held_) {
    found.push_back(held.host);
  }
  return found;
}

std::vector<RunningHost> InstalledHostProcesses::Ask() {
  std::vector<RunningHost> ended;
  for (const Held& held : held_) {
    if (WaitForSingleObject(held.process.get(), 0) == WAIT_OBJECT_0) {
      ended.push_back(held.host);
    }
  }
  // Through the Restart Manager first, as Windows asks a program whose files
  // an installer replaces; it answers once every listed program has ended
  // or refused, so it runs beside the wait and is cancelled at its end.
  if (restart_manager_listed_) {
    const DWORD session = session_;
    shutdown_ = std::thread([session] { RmShutdown(session, 0, nullptr); });
  }
  // And through the close event, which reaches a host that the Restart
  // Manager could not (Wine's does not list processes).
  close_event_ = CreateCloseEvent();
  if (!close_event_ || !SetEvent(close_event_.get())) {
    log_(L"Could not signal the close event (error " + Number(GetLastError()) + L").");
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
  StopShutdown();
  return still_running;
}

void InstalledHostProcesses::Withdraw() {
  if (close_event_) {
    ResetEvent(close_event_.get());
  }
}

void InstalledHostProcesses::StopShutdown() {
  if (shutdown_.joinable()) {
    RmCancelCurrentTask(session_);
    shutdown_.join();
  }
}

}  // namespace corvane
