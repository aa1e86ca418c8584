#include "runner/restart_registration.h"

namespace corvane {

const wchar_t* RestartArguments(bool window_visible) {
  return window_visible ? L"" : L"--tray";
}

void RegisterRestart(bool window_visible) {
  // A failure costs only the restart after an upgrade; nothing to report.
  RegisterApplicationRestart(RestartArguments(window_visible), kRestartFlags);
}

}  // namespace corvane
