// What the system may bring back after it closed Corvane to replace its
// files: the instance as it was, hidden in the tray if its window was
// hidden. Crashes, hangs and reboots are left out: the logon task starts
// Corvane at every logon.
#ifndef CORVANE_RUNNER_RESTART_REGISTRATION_H_
#define CORVANE_RUNNER_RESTART_REGISTRATION_H_

#include <windows.h>

namespace corvane {

inline constexpr DWORD kRestartFlags = RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT;

// The arguments of such a restart (the system puts the program's path
// before them).
const wchar_t* RestartArguments(bool window_visible);

// Registers, or replaces, the restart for the window's current visibility.
void RegisterRestart(bool window_visible);

}  // namespace corvane

#endif  // CORVANE_RUNNER_RESTART_REGISTRATION_H_
