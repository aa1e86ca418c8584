// The restart's reach, as a commit action running as the system has it: the
// processes of every session, the Task Scheduler (which runs a task on
// request in a given session, as the user logged on there), and every
// session user's token (WTSQueryUserToken needs the system's
// SeTcbPrivilege).
#ifndef CORVANE_INSTALLER_SESSION_RESTARTS_H_
#define CORVANE_INSTALLER_SESSION_RESTARTS_H_

#include <windows.h>
#include <taskschd.h>
#include <wrl/client.h>

#include <chrono>
#include <string>
#include <vector>

#include "autostart/root_folder_connection.h"
#include "installer/program_tasks.h"
#include "installer/restart_where_it_ran.h"

namespace corvane {

// How long a run of the logon task gets to bring Corvane up in the session
// before the session's token starts it instead: the Task Scheduler starts
// the action within moments of accepting the run, but a loaded machine at
// the end of an installation may take a while.
inline constexpr std::chrono::milliseconds kAppearanceWait{15000};
// How long a stopped run of the logon task gets to be over.
inline constexpr std::chrono::milliseconds kStopWait{5000};

class SessionRestarts final : public RestartSystem {
 public:
  // `program` is the installed corvane.exe. Used inside the caller's COM
  // apartment.
  SessionRestarts(std::wstring program, InstallerLog log);

  SessionNow Look(unsigned long session, const std::vector<unsigned long>& noted_processes) override;
  // The user of WTSQueryUserToken's token for the session.
  std::wstring SessionUser(unsigned long session) override;
  // The first task of the tree that starts only the installed executable,
  // has the logon task's shape (autostart/logon_task.h) and may be run
  // (see program_tasks.h).
  LogonTaskState LogonTask() override;
  HRESULT RunLogonTask(unsigned long session) override;
  // Looks for the installed executable in the session until it runs there
  // or kAppearanceWait has passed.
  bool CorvaneAppears(unsigned long session) override;
  // Waits, bounded, for the stopped run to be over, so that a Corvane the
  // stop ends is gone before the restart looks again.
  void StopLogonTaskRun(unsigned long session) override;
  DWORD StartAsSessionUser(unsigned long session) override;

 private:
  const std::wstring program_;
  const InstallerLog log_;
  RootFolderConnection connection_;
  Microsoft::WRL::ComPtr<IRegisteredTask> task_;
  // The last run RunEx handed back; none where it handed none back.
  Microsoft::WRL::ComPtr<IRunningTask> run_;
};

}  // namespace corvane

#endif  // CORVANE_INSTALLER_SESSION_RESTARTS_H_
