// The custom actions that corvane.wxs schedules, and the entry point that
// carries the close action's request into a host's own logon session (run
// there by rundll32 from the same file). Each is called through a plain C
// entry point, so no exception may leave one.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <chrono>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "base/com_apartment_scope.h"
#include "installer/close_data.h"
#include "installer/end_request.h"
#include "installer/host_close.h"
#include "installer/host_processes.h"
#include "installer/installed_processes.h"
#include "installer/installer_session.h"
#include "installer/logon_task_removal.h"
#include "installer/restart_where_it_ran.h"
#include "installer/session_restarts.h"

extern "C" UINT WINAPI CloseRunningCorvane(MSIHANDLE install);

namespace corvane {
namespace {

constexpr wchar_t kNoteAction[] = L"NoteRunningCorvane";
constexpr wchar_t kCloseAction[] = L"CloseRunningCorvane";
constexpr wchar_t kRestartAction[] = L"RestartCorvane";
// Where the looking action leaves the hosts it noted, for corvane.wxs to
// put after the installed path in the restart's data. Private (not all
// capitals), so no command line sets it.
constexpr wchar_t kNotedProperty[] = L"CorvaneNotedHosts";
constexpr wchar_t kRemoveAction[] = L"RemoveLogonTasks";
// The export rundll32 is told to run; it finds the wide-character variant,
// AskCorvaneToEndW, first.
constexpr wchar_t kEndRequestEntry[] = L"AskCorvaneToEnd";

std::wstring Where(const RunningHost& host) {
  return L"process " + std::to_wstring(host.process_id) + L" in session " + std::to_wstring(host.session_id);
}

std::wstring Sessions(const std::vector<RunningHost>& hosts) {
  std::wstring text;
  for (const RunningHost& host : hosts) {
    text += (text.empty() ? L"" : L", ") + Where(host);
  }
  return text;
}

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

// This library's own file: while an action runs, the installer keeps it in
// a temporary copy of its own, also on an upgrade whose earlier version's
// files are already gone from the install folder.
std::wstring ThisLibrary() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&CloseRunningCorvane), &self)) {
    return {};
  }
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD length = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
  return {};
}

EndRequestProgram EndRequestThroughRundll32() {
  const std::wstring rundll32 = SystemFolder() + L"\\rundll32.exe";
  return EndRequestProgram{rundll32,
                           L"\"" + rundll32 + L"\" \"" + ThisLibrary() + L"\"," + kEndRequestEntry};
}

constexpr wchar_t kQuitAndRetry[] =
    L" Quit Corvane (also from the notification area, and in every signed-in account) and run Setup again. "
    L"Nothing has been changed.";

UINT CloseRunning(const InstallerSession& session) {
  const auto log = [&](const std::wstring& line) { session.Log(kCloseAction, line); };
  const std::wstring given = session.Property(L"CustomActionData");
  const std::optional<CloseData> read = ReadCloseData(given);
  if (!read) {
    log(L"The data handed on names no absolute path: \"" + given + L"\".");
    session.ShowError(L"Setup could not find out whether Corvane is running. Nothing has been changed.");
    return ERROR_INSTALL_FAILURE;
  }
  const CloseData& data = *read;
  if (data.seconds_defaulted) {
    log(L"CLOSE_WAIT_SECONDS is not a whole number from " + std::to_wstring(kFewestCloseWaitSeconds) + L" to " +
        std::to_wstring(kMostCloseWaitSeconds) + L"; " + std::to_wstring(data.seconds) + L" seconds hold.");
  }
  const std::chrono::seconds patience(data.seconds);
  InstalledHostProcesses hosts(data.program, EndRequestThroughRundll32(), patience, log);
  const CloseResult result = CloseRunningHosts(hosts, patience);
  for (const AskedHost& unasked : result.unasked) {
    log(L"Could not ask " + Where(unasked.host) + L", which is not elevated, to close: " + unasked.reason + L".");
  }
  if (!result.ended_by_force.empty()) {
    log(L"Ended by force, not elevated and not ended when asked: " + Sessions(result.ended_by_force) + L".");
  }
  if (!result.not_endable.empty()) {
    log(L"Not elevated and still running, but its process does not let Setup end it by force: " +
        Sessions(result.not_endable) + L".");
  }
  switch (result.outcome) {
    case CloseOutcome::kNoneRunning:
      return ERROR_SUCCESS;
    case CloseOutcome::kEnded:
      if (!result.ended_before_asked.empty()) {
        log(L"Ended before it was asked: " + Sessions(result.ended_before_asked) + L".");
      }
      log(L"Corvane was running; it was asked to close and has ended (" + Sessions(result.found) + L").");
      return ERROR_SUCCESS;
    case CloseOutcome::kCannotAsk: {
      std::wstring reasons;
      for (const AskedHost& asked : result.cannot_ask) {
        reasons += (reasons.empty() ? L"" : L"; ") + Where(asked.host) + L": " + asked.reason;
      }
      log(L"Could not ask Corvane to close: " + reasons + L".");
      session.ShowError((L"Corvane is running and could not be asked to close (" + reasons + L")." + kQuitAndRetry)
                            .c_str());
      return ERROR_INSTALL_FAILURE;
    }
    case CloseOutcome::kStillRunning:
      break;
  }
  log(L"Still running after " + std::to_wstring(data.seconds) + L" seconds: " + Sessions(result.still_running) +
      L".");
  session.ShowError((L"Corvane is still running: it was asked to close but did not end within " +
                     std::to_wstring(data.seconds) + L" seconds." + kQuitAndRetry)
                        .c_str());
  return ERROR_INSTALL_FAILURE;
}

const wchar_t* Seen(ProcessImage image) {
  switch (image) {
    case ProcessImage::kProgram:
      return L"the installed one";
    case ProcessImage::kOther:
      return L"another program, passed over";
    case ProcessImage::kUnreadable:
      return L"its image could not be read with this token; noted, the restart looks again";
  }
  return L"";
}

void NoteRunning(const InstallerSession& session) {
  const auto log = [&](const std::wstring& line) { session.Log(kNoteAction, line); };
  const ProcessSightings sightings = ProcessesNamedLike(session.Property(L"INSTALLFOLDER") + L"corvane.exe");
  if (sightings.error != ERROR_SUCCESS) {
    log(L"Could not list the running processes (error " + std::to_wstring(sightings.error) +
        L"); Corvane will not be started again after the installation.");
  }
  std::vector<NotedHost> noted;
  for (const ProcessSighting& process : sightings.processes) {
    log(L"corvane.exe runs as process " + std::to_wstring(process.process_id) + L" in session " +
        std::to_wstring(process.session_id) + L" for " + (process.user.empty() ? L"a user not told" : process.user) +
        L": " + Seen(process.image) + L".");
    if (process.image != ProcessImage::kOther) {
      noted.push_back(NotedHost{process.session_id, process.process_id, process.user});
    }
  }
  if (!session.SetProperty(kNotedProperty, WriteNotedHosts(noted))) {
    log(L"Could not hand the list on; Corvane will not be started again after the installation.");
  }
}

const wchar_t* Way(RestartWay way) {
  switch (way) {
    case RestartWay::kLogonTask:
      return L"through its logon task";
    case RestartWay::kSessionToken:
      return L"as the session's user, elevated";
    case RestartWay::kNotStarted:
      break;
  }
  return L"";
}

void Restart(const InstallerSession& session) {
  const auto log = [&](const std::wstring& line) { session.Log(kRestartAction, line); };
  const std::wstring given = session.Property(L"CustomActionData");
  const std::optional<RestartData> data = ReadRestartData(given);
  if (!data) {
    log(L"The data handed on is not the installed corvane.exe and a list of where it ran: \"" + given +
        L"\"; none is started.");
    return;
  }
  if (data->noted.empty()) {
    log(L"No Corvane was running when Setup began; none is started.");
    return;
  }
  const ComApartmentScope apartment;
  SessionRestarts system(data->program, log);
  for (const SessionRestart& restart : RestartWhereItRan(data->noted, system)) {
    const std::wstring session_name = L"session " + std::to_wstring(restart.session_id);
    if (restart.way == RestartWay::kNotStarted) {
      log(L"Did not start Corvane in " + session_name + L": " + restart.reason + L".");
    } else {
      log(L"Started Corvane in " + session_name + L" " + Way(restart.way) +
          (restart.reason.empty() ? L"" : L" (" + restart.reason + L")") + L".");
    }
  }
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

// Immediate, before the script, with the installing user's token: notes
// where Corvane runs, for the restart at commit, in CorvaneNotedHosts
// (restart_where_it_ran.h); it only looks, and never fails the
// installation.
extern "C" UINT WINAPI NoteRunningCorvane(MSIHANDLE install) {
  const corvane::InstallerSession session(install);
  try {
    corvane::NoteRunning(session);
  } catch (...) {
    session.Log(L"NoteRunningCorvane: stopped early, out of memory; Corvane will not be started again.");
  }
  return ERROR_SUCCESS;
}

// Deferred, without impersonation (as the system), in the script right
// after the earlier version's removal: fails the installation, with a
// message, when Corvane does not end or cannot be asked to, before this
// version's files are put in place. CustomActionData: see close_data.h.
extern "C" UINT WINAPI CloseRunningCorvane(MSIHANDLE install) {
  const corvane::InstallerSession session(install);
  try {
    return corvane::CloseRunning(session);
  } catch (...) {
    session.ShowError(L"Setup could not find out whether Corvane is running. Nothing has been changed.");
    return ERROR_INSTALL_FAILURE;
  }
}

// At commit (or deferred at the end of the script where rollback is
// disabled), without impersonation, never at an uninstall: starts Corvane
// again where the installation ended it. CustomActionData: see
// restart_where_it_ran.h. Never fails the installation, which is complete.
extern "C" UINT WINAPI RestartCorvane(MSIHANDLE install) {
  const corvane::InstallerSession session(install);
  try {
    corvane::Restart(session);
  } catch (...) {
    session.Log(L"RestartCorvane: stopped early, out of memory; Corvane was not started again.");
  }
  return ERROR_SUCCESS;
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

// Run by rundll32, in a running host's own logon session, with a token made
// from the host's own: "<process id> <patience in milliseconds>". Ends the
// process with the result (end_request.h), which the close action reads.
extern "C" void CALLBACK AskCorvaneToEndW(HWND, HINSTANCE, LPWSTR command_line, int) {
  corvane::EndRequestResult result = corvane::EndRequestResult::kBadArguments;
  try {
    if (const auto arguments = corvane::ReadEndRequestArguments(command_line != nullptr ? command_line : L"")) {
      result = corvane::SendEndRequest(*arguments);
    }
  } catch (...) {
  }
  ExitProcess(static_cast<UINT>(result));
}
