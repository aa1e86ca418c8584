// What a custom action reaches of the installation that runs it: its
// properties and its log, through the session handle it was given.
#ifndef CORVANE_INSTALLER_INSTALLER_SESSION_H_
#define CORVANE_INSTALLER_INSTALLER_SESSION_H_

#include <windows.h>
#include <msi.h>

#include <string>

namespace corvane {

// Owns a handle of the installer's API (a record) and closes it on every
// path.
class MsiHandle {
 public:
  explicit MsiHandle(MSIHANDLE handle) : handle_(handle) {}
  ~MsiHandle();

  MsiHandle(const MsiHandle&) = delete;
  MsiHandle& operator=(const MsiHandle&) = delete;

  MSIHANDLE get() const { return handle_; }

 private:
  MSIHANDLE handle_;
};

class InstallerSession {
 public:
  explicit InstallerSession(MSIHANDLE install) : install_(install) {}

  // Empty when the property is not set. A deferred action sees only
  // "CustomActionData" (and a few others), set for it before the script ran.
  std::wstring Property(const wchar_t* name) const;

  // A line in the installer's log (msiexec /l), prefixed with the action's
  // name.
  void Log(const wchar_t* action, const std::wstring& line) const;
  // The same for a whole line, without allocating: also for a path where
  // memory ran out.
  void Log(const wchar_t* line) const noexcept;

  // A message the user sees in an installation with a user interface, and
  // that the log keeps in any. Allocates nothing.
  void ShowError(const wchar_t* message) const noexcept;

 private:
  MSIHANDLE install_;
};

}  // namespace corvane

#endif  // CORVANE_INSTALLER_INSTALLER_SESSION_H_
