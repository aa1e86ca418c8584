// Before the installer replaces or removes Corvane's files, a running
// Corvane is asked to close as a user's close of its window asks it
// (WM_CLOSE), and the installer waits a bounded time for it to end.
#ifndef CORVANE_INSTALLER_RUNNING_INSTANCE_CLOSE_H_
#define CORVANE_INSTALLER_RUNNING_INSTANCE_CLOSE_H_

#include <chrono>

namespace corvane {

enum class CloseOutcome {
  kNoneRunning,
  kEnded,
  // Asked, but at least one did not end within the wait (a window that
  // closing only hides, or a plugin that took the close over, keeps it).
  kStillRunning,
  // At least one could not be asked or waited for, such as a process of
  // higher integrity than the installer's.
  kNotAsked,
};

// Every process with a top-level window of the host's class is asked once;
// waits at most `patience` for all of them together.
CloseOutcome CloseRunningInstances(std::chrono::milliseconds patience);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_RUNNING_INSTANCE_CLOSE_H_
