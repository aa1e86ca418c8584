#include "installer/host_close.h"

namespace corvane {

CloseResult CloseRunningHosts(HostProcesses& hosts, std::chrono::milliseconds patience) {
  CloseResult result;
  result.found = hosts.Find();
  if (result.found.empty()) {
    return result;
  }
  std::optional<std::vector<RunningHost>> ended_before_asked = hosts.Ask();
  if (!ended_before_asked) {
    result.outcome = CloseOutcome::kCloseEventHeld;
    return result;
  }
  result.ended_before_asked = std::move(*ended_before_asked);
  result.still_running = hosts.WaitForEnd(patience);
  hosts.Withdraw();
  result.outcome = result.still_running.empty() ? CloseOutcome::kEnded : CloseOutcome::kStillRunning;
  return result;
}

}  // namespace corvane
