// The custom actions that corvane.wxs schedules. Each is called by the
// installer through a plain C entry point, so no exception may leave one.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <chrono>
#include <cwchar>
#include <string>
#include <vector>

#include "base/com_apartment_scope.h"
#include "installer/installer_session.h"
#include "installer/logon_task_removal.h"
#include "installer/host_close.h"
#include "installer/host_processes.h"

namespace corvane {
namespace {

constexpr wchar_t kCloseAction[] = L"CloseRunningCorvane";
constexpr wchar_t kRemoveAction[] = L"RemoveLogonTasks";

// How long a running Corvane gets to end after it was asked to close: its
// shutdown switches the tunnel off and lets the core exit, which can take a
// few seconds. The property CLOSE_WAIT_SECONDS may set another (1 to 600).
constexpr long kDefaultCloseWaitSeconds = 30;

long CloseWaitSeconds(const std::wstring& text) {
  wchar_t* end = nullptr;
  const long seconds = std::wcstol(text.c_str(), &end, 10);
  if (text.empty() || *end != L'\0' || seconds < 1 || seconds > 600) {
    return kDefaultCloseWaitSeconds;
  }
  return seconds;
}

// "<seconds> <installed corvane.exe>", as corvane.wxs sets it.
struct CloseData {
  long seconds = kDefaultCloseWaitSeconds;
  std::wstring program;
};

CloseData ReadCloseData(const InstallerSession& session) {
  const std::wstring data = session.Property(L"CustomActionData");
  CloseData parsed;
  const size_t space = data.find(L' ');
  if (space == std::wstring::npos) {
    parsed.program = data;
    return parsed;
  }
  parsed.seconds = CloseWaitSeconds(data.substr(0, space));
  parsed.program = data.substr(space + 1);
  return parsed;
}

std::wstring Sessions(const std::vector<RunningHost>& hosts) {
  std::wstring text;
  for (const RunningHost& host : hosts) {
    text += (text.empty() ? L"" : L", ") + std::to_wstring(host.process_id) + L" in session " +
            std::to_wstring(host.session_id);
  }
  return text;
}

UINT CloseRunning(const InstallerSession& session) {
  const CloseData data = ReadCloseData(session);
  if (data.program.empty()) {
    session.ShowError(L"Setup could not find out whether Corvane is running. Nothing has been changed.");
    return ERROR_INSTALL_FAILURE;
  }
  const auto log = [&](const std::wstring& line) { session.Log(kCloseAction, line); };
  InstalledHostProcesses hosts(data.program, log);
  const CloseResult result = CloseRunningHosts(hosts, std::chrono::seconds(data.seconds));
  switch (result.outcome) {
    case CloseOutcome::kNoneRunning:
      return ERROR_SUCCESS;
    case CloseOutcome::kEnded:
      if (!result.ended_before_asked.empty()) {
        log(L"Ended before it was asked: process " + Sessions(result.ended_before_asked) + L".");
      }
      log(L"Corvane was running; it was asked to close and has ended (process " + Sessions(result.found) +
          L").");
      return ERROR_SUCCESS;
    case CloseOutcome::kCloseEventHeld:
      session.ShowError(
          L"Corvane is running and could not be asked to close: its close event is held by another program. "
          L"Quit Corvane (also from the notification area, and in every signed-in account) and run Setup "
          L"again. Nothing has been changed.");
      return ERROR_INSTALL_FAILURE;
    case CloseOutcome::kStillRunning:
      break;
  }
  log(L"Still running after " + std::to_wstring(data.seconds) + L" seconds: process " +
      Sessions(result.still_running) + L".");
  session.ShowError((L"Corvane is still running: it was asked to close but did not end within " +
                     std::to_wstring(data.seconds) +
                     L" seconds. Quit Corvane (also from the notification area, and in every signed-in "
                     L"account) and run Setup again. Nothing has been changed.")
                        .c_str());
  return ERROR_INSTALL_FAILURE;
}

void RemoveTasks(const InstallerSession& session) {
  const std::wstring program = session.Property(L"CustomActionData");
  if (program.empty()) {
    session.Log(kRemoveAction, L"No program path was passed; no logon task was removed.");
    return;
  }
  const ComApartmentScope apartment;
  const LogonTaskRemoval removal = RemoveTasksStartingProgram(
      program, [&](const std::wstring& line) { session.Log(kRemoveAction, line); });
  session.Log(kRemoveAction, std::to_wstring(removal.removed.size()) + L" removed, " +
                                 std::to_wstring(removal.left.size()) +
                                 L" left that start " + program + L".");
}

}  // namespace
}  // namespace corvane

// Deferred, without impersonation (as the system), first in the script:
// fails the installation, with a message, when Corvane does not end, before
// anything is replaced or removed. CustomActionData: see ReadCloseData.
extern "C" UINT WINAPI CloseRunningCorvane(MSIHANDLE install) {
  const corvane::InstallerSession session(install);
  try {
    return corvane::CloseRunning(session);
  } catch (...) {
    session.ShowError(L"Setup could not find out whether Corvane is running. Nothing has been changed.");
    return ERROR_INSTALL_FAILURE;
  }
}

// At commit (or deferred where rollback is disabled), without impersonation
// (as the system, which may delete any task), at uninstall only;
// CustomActionData is the installed executable's path. Never fails the
// uninstall.
extern "C" UINT WINAPI RemoveLogonTasks(MSIHANDLE install) {
  const corvane::InstallerSession session(install);
  try {
    corvane::RemoveTasks(session);
  } catch (...) {
    session.Log(L"RemoveLogonTasks: stopped early, out of memory; the logon tasks not yet removed were left in place.");
  }
  return ERROR_SUCCESS;
}
