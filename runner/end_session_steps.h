// What the window does, and in which order, when the system ends the logon
// session (WM_QUERYENDSESSION, then WM_ENDSESSION) or the Restart Manager,
// or an installer in the same way, closes the application (the same two
// messages with ENDSESSION_CLOSEAPP). Decided here from plain values and
// carried out by the window (runner/win32_window.cc), because what makes the
// order matter is enforced by Windows alone:
//  - at a logoff or shutdown, a program without a visible window that takes
//    more than five seconds to answer WM_QUERYENDSESSION or WM_ENDSESSION is
//    ended, unless its window carries a shutdown block reason; then the
//    system lists it, with the reason, on its "apps are preventing shutdown"
//    screen and waits for it or for the user ("Application Shutdown Changes
//    in Windows Vista"), so the answer must never wait for the core;
//  - once WM_ENDSESSION(TRUE) has been answered, the process may be ended at
//    any moment;
//  - the Restart Manager shows no such screen; it ends an application that
//    has not ended only when the installer asked it to (RmShutdown with
//    RmForceShutdown), after HungAppTimeout, and otherwise leaves it running.
#ifndef CORVANE_RUNNER_END_SESSION_STEPS_H_
#define CORVANE_RUNNER_END_SESSION_STEPS_H_

#include <windows.h>

#include <vector>

namespace corvane {

enum class EndSessionStep {
  // ShutdownBlockReasonCreate on the window, with kShutdownBlockReason.
  kSetBlockReason,
  // The window is marked as ending, so that no start hands over to it.
  kMarkEnding,
  // The core switched off, exited and freed, while the window still exists.
  kFinalUnload,
  kClearBlockReason,
  // Exit code 0, at once: nothing of the engine's teardown is left to wait
  // for when the process is about to be ended anyway.
  kEndProcess,
};

// What the user reads on the system's shutdown screen while Corvane holds
// the logoff or shutdown up: short, since the screen is read in a hurry.
inline constexpr wchar_t kShutdownBlockReason[] = L"Switching the VPN off";

struct EndSessionMessage {
  enum class Kind {
    kQuery,      // WM_QUERYENDSESSION
    kEnd,        // WM_ENDSESSION with a non-zero wparam: the session ends
    kCancelled,  // WM_ENDSESSION with wparam 0: it does not
  };
  Kind kind;
  // The message's lparam: 0 (shutdown or restart), or ENDSESSION_LOGOFF,
  // ENDSESSION_CRITICAL and ENDSESSION_CLOSEAPP as bits.
  LPARAM flags;
  // Whether the core library is loaded, or being unloaded (a close's last
  // unload may be under way): only then may a switch-off be owed.
  bool core_loaded;
  // Whether the window carries the block reason already.
  bool block_reason_set;
};

// The steps for one message, in the order they are to be taken.
std::vector<EndSessionStep> EndSessionSteps(const EndSessionMessage& message);

}  // namespace corvane

#endif  // CORVANE_RUNNER_END_SESSION_STEPS_H_
