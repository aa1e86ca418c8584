// The installer's request that every running Corvane end: a manual-reset
// event in the global namespace, which only the system and administrators
// may open, so that a program of the logged-on user cannot end Corvane
// through it. Each running host creates or opens it and watches it on the
// system's thread pool; once it is set, the window is asked to end the
// process as at the end of the logon session.
#ifndef CORVANE_RUNNER_INSTALLER_CLOSE_WATCH_H_
#define CORVANE_RUNNER_INSTALLER_CLOSE_WATCH_H_

#include <windows.h>

#include <memory>
#include <utility>

#include "base/unique_handle.h"

namespace corvane {

// The event's access list: full access for the local system and the
// administrators' group, nothing for anyone else, and nothing inherited.
inline constexpr wchar_t kInstallerCloseEventAccess[] = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)";

class InstallerCloseWatch {
 public:
  // Null when the event can be neither created nor opened (then no installer
  // can set it either) or the wait cannot be registered.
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

// Creates, or opens, the installer's close event with the access list above,
// with the rights to wait for it; null on failure.
UniqueHandle OpenInstallerCloseEvent();

}  // namespace corvane

#endif  // CORVANE_RUNNER_INSTALLER_CLOSE_WATCH_H_
