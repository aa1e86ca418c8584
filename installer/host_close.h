// Before the installer replaces or removes Corvane's files, every running
// corvane.exe of the installation, in every logon session, is asked to end
// as the platform asks a program whose files an installer must replace, and
// the installer waits a bounded time for all of them. What is decided here
// works over plain values, so that each case can be tried without hosts.
//
// Corvane always runs elevated (its manifest requires administrator), so
// only an elevated host is Corvane at work, worth failing an installation
// for. Any user can start the installed image unelevated (with a
// compatibility layer that runs it as the invoker) and suspend it; such a
// process is asked like the others, and when it has not ended once the
// patience is over it is ended by force, so that no user can keep every
// upgrade, repair and uninstall from completing.
#ifndef CORVANE_INSTALLER_HOST_CLOSE_H_
#define CORVANE_INSTALLER_HOST_CLOSE_H_

#include <chrono>
#include <string>
#include <vector>

namespace corvane {

// A running corvane.exe, where the installer found it.
struct RunningHost {
  unsigned long process_id = 0;
  unsigned long session_id = 0;
  // Its token says it is elevated. One whose token the system cannot read
  // counts as not elevated: a user can bar the system from a token of
  // their own, and were that enough to fail the close, any user could keep
  // every installation from completing again.
  bool elevated = true;
  // Its process could be opened to end it. One whose owner denied that
  // (even past the system's SeDebugPrivilege) is still held and asked:
  // letting it pass as gone would let it keep its files in use.
  bool endable_by_force = true;

  bool operator==(const RunningHost&) const = default;
};

enum class AskOutcome {
  kAsked,
  // Ended between found and asked, which is no failure.
  kEndedBeforeAsked,
  // It could not be asked (its process or token could not be opened, or
  // the request could not be started in its session): waiting for it would
  // only delay the failure.
  kCannotAsk,
};

struct AskedHost {
  RunningHost host;
  AskOutcome outcome = AskOutcome::kAsked;
  // Why it could not be asked, for the log.
  std::wstring reason;

  bool operator==(const AskedHost&) const = default;
};

// What reaches the running hosts. The real one (host_processes.h) finds
// them by their image path, asks each in its own logon session
// (end_request.h), waits on their process handles and ends them by force.
// Whatever it holds it releases when it is destroyed, on every path out of
// the close.
class HostProcesses {
 public:
  virtual ~HostProcesses() = default;

  // The hosts running now. Each is held from here on, so that one that ends
  // before it is asked counts as ended rather than as gone astray.
  virtual std::vector<RunningHost> Find() = 0;
  // Asks each of `hosts` (found before) to end, those of other logon
  // sessions too; what became of each. When an elevated one cannot be
  // asked, it asks none where it can still tell beforehand.
  virtual std::vector<AskedHost> Ask(const std::vector<RunningHost>& hosts) = 0;
  // Waits at most `patience` for all of `hosts` together; those still
  // running.
  virtual std::vector<RunningHost> WaitForEnd(const std::vector<RunningHost>& hosts,
                                              std::chrono::milliseconds patience) = 0;
  // Ends `hosts` by force and waits, bounded, for them to be gone; those
  // still running.
  virtual std::vector<RunningHost> EndByForce(const std::vector<RunningHost>& hosts) = 0;
};

enum class CloseOutcome {
  kNoneRunning,
  kEnded,
  kStillRunning,
  // An elevated host could not be asked; nothing was waited for.
  kCannotAsk,
};

struct CloseResult {
  CloseOutcome outcome = CloseOutcome::kNoneRunning;
  std::vector<RunningHost> found;
  std::vector<RunningHost> ended_before_asked;
  // Elevated hosts that could not be asked: the close fails.
  std::vector<AskedHost> cannot_ask;
  // Unelevated hosts that could not be asked: ended by force.
  std::vector<AskedHost> unasked;
  // Unelevated hosts ended by force.
  std::vector<RunningHost> ended_by_force;
  // Unelevated hosts that would have been ended by force, but could not be:
  // they fail the close.
  std::vector<RunningHost> not_endable;
  // Every host still running when the close fails for one of them: the
  // unelevated ones asked and not ended too, which are spared then.
  std::vector<RunningHost> still_running;
};

// Nothing is asked when nothing runs. Every host found is closed, whoever
// started it and whoever installs: each holds the files the installation
// replaces. Each is asked once, and all of them together get `patience`.
// An elevated host that cannot be asked fails the close at once; one still
// running after the wait fails it. Unelevated ones that have not ended by
// then, or could not be asked, are ended by force, unless the close fails
// anyway; one that outlasts that, or cannot be ended by force, fails it
// too.
CloseResult CloseRunningHosts(HostProcesses& hosts, std::chrono::milliseconds patience);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_HOST_CLOSE_H_
