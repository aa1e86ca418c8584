// The custom actions that corvane.wxs schedules. Each is called by the
// installer through a plain C entry point, so no exception may leave one.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <chrono>
#include <cwchar>
#include <string>

#include "base/com_apartment_scope.h"
#include "installer/installer_session.h"
#include "installer/logon_task_removal.h"
#include "installer/running_instance_close.h"

namespace corvane {
namespace {

constexpr wchar_t kCloseAction[] = L"CloseRunningCorvane";
constexpr wchar_t kRemoveAction[] = L"RemoveLogonTasks";

// How long a running Corvane gets to end after it was asked to close: its
// shutdown switches the tunnel off and lets the core exit, which can take a
// few seconds. The property CLOSE_WAIT_SECONDS may set another (1 to 600).
constexpr long kDefaultCloseWaitSeconds = 30;

long CloseWaitSeconds(const InstallerSession& session) {
  const std::wstring text = session.Property(L"CLOSE_WAIT_SECONDS");
  wchar_t* end = nullptr;
  const long seconds = std::wcstol(text.c_str(), &end, 10);
  if (text.empty() || *end != L'\0' || seconds < 1 || seconds > 600) {
    return kDefaultCloseWaitSeconds;
  }
  return seconds;
}

UINT CloseRunning(const InstallerSession& session) {
  const long seconds = CloseWaitSeconds(session);
  switch (CloseRunningInstances(std::chrono::seconds(seconds))) {
    case CloseOutcome::kNoneRunning:
      return ERROR_SUCCESS;
    case CloseOutcome::kEnded:
      session.Log(kCloseAction, L"Corvane was running; it was asked to close and has ended.");
      return ERROR_SUCCESS;
    case CloseOutcome::kStillRunning:
      session.ShowError((L"Corvane is still running: it was asked to close but did not end within " +
                         std::to_wstring(seconds) +
                         L" seconds. Quit Corvane (also from the notification area) and run Setup "
                         L"again. Nothing has been changed.")
                            .c_str());
      return ERROR_INSTALL_FAILURE;
    case CloseOutcome::kNotAsked:
      break;
  }
  session.ShowError(
      L"Corvane is running and Setup could not ask it to close. Quit Corvane (also from the "
      L"notification area) and run Setup again. Nothing has been changed.");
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

// Immediate, before anything is replaced or removed: fails the
// installation, with a message, when Corvane does not end.
extern "C" UINT WINAPI CloseRunningCorvane(MSIHANDLE install) {
  const corvane::InstallerSession session(install);
  try {
    return corvane::CloseRunning(session);
  } catch (...) {
    session.ShowError(L"Setup could not find out whether Corvane is running. Nothing has been changed.");
    return ERROR_INSTALL_FAILURE;
  }
}

// Deferred, without impersonation (as the system, which may delete any
// task), at uninstall only; CustomActionData is the installed executable's
// path. Never fails the uninstall.
extern "C" UINT WINAPI RemoveLogonTasks(MSIHANDLE install) {
  const corvane::InstallerSession session(install);
  try {
    corvane::RemoveTasks(session);
  } catch (...) {
    session.Log(L"RemoveLogonTasks: stopped early, out of memory; the logon tasks not yet removed were left in place.");
  }
  return ERROR_SUCCESS;
}
