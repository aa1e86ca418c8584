// Before the installer replaces or removes Corvane's files, every running
// corvane.exe of the installation, in every logon session, is asked to end
// as the platform asks a program whose files an installer must replace, and
// the installer waits a bounded time for all of them. What is decided here
// works over plain values, so that each case can be tried without hosts.
#ifndef CORVANE_INSTALLER_HOST_CLOSE_H_
#define CORVANE_INSTALLER_HOST_CLOSE_H_

#include <chrono>
#include <optional>
#include <vector>

namespace corvane {

// A running corvane.exe, where the installer found it.
struct RunningHost {
  unsigned long process_id = 0;
  unsigned long session_id = 0;

  bool operator==(const RunningHost&) const = default;
};

// What reaches the running hosts. The real one (host_processes.h) finds
// them by their image path, asks through the close event, and waits on
// their process handles.
class HostProcesses {
 public:
  virtual ~HostProcesses() = default;

  // The hosts running now. Each is held from here on, so that one that ends
  // before it is asked counts as ended rather than as gone astray.
  virtual std::vector<RunningHost> Find() = 0;
  // Asks every host to end, those of other logon sessions too; the hosts
  // found that had already ended by then, which is no failure. Nothing when
  // another program holds the means of asking, so that no host would hear.
  virtual std::optional<std::vector<RunningHost>> Ask() = 0;
  // Waits at most `patience` for every host found; those still running.
  virtual std::vector<RunningHost> WaitForEnd(std::chrono::milliseconds patience) = 0;
  // Takes the request back, so that a Corvane started later runs normally.
  virtual void Withdraw() = 0;
};

enum class CloseOutcome {
  kNoneRunning,
  kEnded,
  kStillRunning,
  // Nothing was asked: another program holds the close event.
  kCloseEventHeld,
};

struct CloseResult {
  CloseOutcome outcome = CloseOutcome::kNoneRunning;
  std::vector<RunningHost> found;
  std::vector<RunningHost> ended_before_asked;
  std::vector<RunningHost> still_running;
};

// Nothing is asked when nothing runs; otherwise every host found is asked
// once, all of them together get `patience`, and the request is taken back
// whatever came of it. When no host can be asked there is nothing to wait
// for or take back.
CloseResult CloseRunningHosts(HostProcesses& hosts, std::chrono::milliseconds patience);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_HOST_CLOSE_H_
