// The running corvane.exe processes of an installation, as a deferred
// action running as the system reaches them: found by their image path in
// every logon session, asked to end by a request started in each host's own
// session with a token made from the host's own (end_request.h), waited
// for on their process handles, and ended by force where the close decides
// so (host_close.h). The Restart Manager is of no use here:
// called as the system it cannot shut down programs of other sessions, and
// what it lists beyond corvane.exe itself (a scanner or the shell holding
// the file open) is nothing to end or wait for.
#ifndef CORVANE_INSTALLER_HOST_PROCESSES_H_
#define CORVANE_INSTALLER_HOST_PROCESSES_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/unique_handle.h"
#include "installer/host_close.h"

namespace corvane {

// The program that carries the request to end: `program` started with
// `command_line` followed by the request's arguments (end_request.h).
struct EndRequestProgram {
  std::wstring program;
  std::wstring command_line;
};

// A running request, ended if it still runs when its owner lets it go, so
// that none outlives the close that started it.
struct EndRequestProcessKind {
  using Handle = HANDLE;
  static bool IsNone(Handle process) { return process == nullptr; }
  static void Free(Handle process) {
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process, static_cast<UINT>(ERROR_CANCELLED));
    }
    CloseHandle(process);
  }
};
using UniqueEndRequest = UniqueResource<EndRequestProcessKind>;

class InstalledHostProcesses final : public HostProcesses {
 public:
  // `program` is the installed corvane.exe; each request is given
  // `patience` to find its host's window; `log` receives lines for the
  // installer's log.
  InstalledHostProcesses(std::wstring program, EndRequestProgram request, std::chrono::milliseconds patience,
                         std::function<void(const std::wstring&)> log);
  ~InstalledHostProcesses() override = default;

  InstalledHostProcesses(const InstalledHostProcesses&) = delete;
  InstalledHostProcesses& operator=(const InstalledHostProcesses&) = delete;

  // Opens each with the system's SeDebugPrivilege, enabled for the opens
  // only: a user may deny everyone else access to a process of their own,
  // which that privilege passes over.
  std::vector<RunningHost> Find() override;
  std::vector<AskedHost> Ask(const std::vector<RunningHost>& hosts) override;
  std::vector<RunningHost> WaitForEnd(const std::vector<RunningHost>& hosts,
                                      std::chrono::milliseconds patience) override;
  std::vector<RunningHost> EndByForce(const std::vector<RunningHost>& hosts) override;

 private:
  struct Held {
    RunningHost host;
    // None where even an open to wait on it was refused.
    UniqueHandle process;
    // Why the open to end it by force, or any open, was refused.
    DWORD open_error = ERROR_SUCCESS;
    UniqueEndRequest request;
  };

  Held* HeldFor(const RunningHost& host);
  const std::wstring program_;
  const EndRequestProgram request_;
  const std::chrono::milliseconds patience_;
  const std::function<void(const std::wstring&)> log_;
  std::vector<Held> held_;
};

}  // namespace corvane

#endif  // CORVANE_INSTALLER_HOST_PROCESSES_H_
