// Once an installation that ended a running Corvane has committed, Corvane
// is started again in each logon session where it ran, as the logon task
// starts it at every logon: hidden in the tray, elevated without a prompt.
// Which sessions ran one is noted before the script starts (on an upgrade
// the earlier version's removal, inside the script, ends Corvane before this
// package's close could see it) and handed to the restart in its
// CustomActionData. What is decided here works over plain values, so that
// each case can be tried without sessions.
#ifndef CORVANE_INSTALLER_RESTART_WHERE_IT_RAN_H_
#define CORVANE_INSTALLER_RESTART_WHERE_IT_RAN_H_

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A process named corvane.exe seen before the script, in its session, and
// its user as a SID string ("S-1-5-21-…"; empty when it could not be told).
struct NotedHost {
  unsigned long session_id = 0;
  unsigned long process_id = 0;
  std::wstring user;

  bool operator==(const NotedHost&) const = default;
};

struct RestartData {
  // The installed corvane.exe.
  std::wstring program;
  std::vector<NotedHost> noted;

  bool operator==(const RestartData&) const = default;
};

// The hosts as the looking action hands them on, "<session>:<process>:<user>"
// each, joined by "|" (a SID string holds no ":" and neither holds a "|").
std::wstring WriteNotedHosts(const std::vector<NotedHost>& noted);
// What the restart is handed: "<program>|<noted hosts>". The program path
// is the package's own, formatted from the install folder; only the list
// comes from the looking action, which runs with the installing user's
// token in a process that user may tamper with. So the path ends at the
// first "|", and nothing is read when it is not an absolute path to a
// corvane.exe or any entry of the list is not strictly two numbers and a
// SID string (or none).
std::optional<RestartData> ReadRestartData(const std::wstring& text);

enum class LogonTaskState {
  kNone,
  // Tasks start the installed executable, but none is the logon task as
  // the host makes it (autostart/logon_task_shape.h): whoever registered
  // one may have given it any principal and arguments, and the installer
  // runs nothing as the system's request that it did not make itself.
  kNoneOfItsShape,
  // Disabled, or not allowed to start on demand: the Task Scheduler would
  // accept the run and start nothing.
  kNotRunnable,
  kRunnable,
};

// What the restart finds of a noted session once the installation has
// committed.
struct SessionNow {
  // An installed corvane.exe runs there already (the user started one, or
  // it was never ended): a second would only hand over to it.
  bool corvane_runs = false;
  // Every process noted there still runs, with another image than the
  // installed one: it was someone else's corvane.exe, which the installer
  // neither ended nor should replace. (A filtered token, looking before
  // the script, may not have been able to read its path.)
  bool noted_run_as_another_program = false;
};

// What reaches the sessions, the logon task and the users' tokens. The
// real one is session_restarts.h.
class RestartSystem {
 public:
  virtual ~RestartSystem() = default;

  virtual SessionNow Look(unsigned long session, const std::vector<unsigned long>& noted_processes) = 0;
  // The user logged on to the session now, as a SID string; empty when
  // nobody is, or it cannot be told.
  virtual std::wstring SessionUser(unsigned long session) = 0;
  // The installed executable's logon task, looked up once.
  virtual LogonTaskState LogonTask() = 0;
  // Runs the logon task in the session (RunEx with the session's id); the
  // result.
  virtual HRESULT RunLogonTask(unsigned long session) = 0;
  // Whether the installed executable runs in the session within a bounded
  // wait: a run the Task Scheduler accepted may still start nothing there
  // (the task's conditions, another session's user, a start that failed).
  virtual bool CorvaneAppears(unsigned long session) = 0;
  // Stops the last run of the logon task in the session, where it still
  // runs, so that a Corvane it starts late does not come up beside one the
  // token starts (the second would hand over to it and raise its window).
  virtual void StopLogonTaskRun(unsigned long session) = 0;
  // Starts the installed executable with "--tray" as the session's user,
  // elevated; the system's error, ERROR_SUCCESS when it started.
  virtual DWORD StartAsSessionUser(unsigned long session) = 0;
};

enum class RestartWay {
  kNotStarted,
  kLogonTask,
  kSessionToken,
};

struct SessionRestart {
  unsigned long session_id = 0;
  RestartWay way = RestartWay::kNotStarted;
  // For the installer's log: why it was not started, or what failed before
  // the way that worked.
  std::wstring reason;

  bool operator==(const SessionRestart&) const = default;
};

// Each noted session once, in the order first noted: nothing where Corvane
// runs already, the noted processes were someone else's, or the session's
// user is not the one whose Corvane ran there (who logged off during the
// installation, with another user logged on there since: no one gets
// another's Corvane, elevated). Otherwise the logon task where one of its
// shape is runnable (how the user's Corvane always starts), as long as
// Corvane is then seen running there; and the session user's elevated
// token where there is none, the task could not be run or started nothing
// by the time its run was stopped (so that a user who turned the start at
// logon off still gets back the Corvane that ran).
std::vector<SessionRestart> RestartWhereItRan(const std::vector<NotedHost>& noted, RestartSystem& system);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_RESTART_WHERE_IT_RAN_H_
