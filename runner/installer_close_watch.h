// The installer's request that every running Corvane end: the close event
// (base/installer_close_event.h). Each running host creates or opens it and
// watches it on the system's thread pool; once it is set, the window is
// asked to end the process as at the end of the logon session. A host that
// finds the event held by another program does not watch it, and runs on.
#ifndef CORVANE_RUNNER_INSTALLER_CLOSE_WATCH_H_
#define CORVANE_RUNNER_INSTALLER_CLOSE_WATCH_H_

#include <windows.h>

#include <memory>
#include <utility>

#include "base/unique_handle.h"

namespace corvane {

class InstallerCloseWatch {
 public:
  // Null when the event can be neither created nor opened (then no installer
  // can set it either), is held by another program, or the wait cannot be
  // registered.
  static std::unique_ptr<InstallerCloseWatch> Start(HWND window);

  InstallerCloseWatch(UniqueHandle event, HWND window) : event_(std::move(event)), window_(window) {}
  ~InstallerCloseWatch();

  InstallerCloseWatch(const InstallerCloseWatch&) = delete;
  InstallerCloseWatch& operator=(const InstallerCloseWatch&) = delete;

 private:
  static void CALLBACK Signalled(void* context, BOOLEAN timed_out);

  UniqueHandle event_;
  HWND window_;
  HANDLE wait_ = nullptr;
};

}  // namespace corvane

#endif  // CORVANE_RUNNER_INSTALLER_CLOSE_WATCH_H_
