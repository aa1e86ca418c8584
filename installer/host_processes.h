// The running corvane.exe processes of an installation, as a deferred
// action running as the system reaches them: found by their image path in
// every logon session, asked to end through the close event that every host
// watches, and waited for on their process handles. The Restart Manager is
// of no use here: called as the system it cannot shut down programs of
// other sessions, and what it lists beyond corvane.exe itself (a scanner or
// the shell holding the file open) is nothing to end or wait for.
#ifndef CORVANE_INSTALLER_HOST_PROCESSES_H_
#define CORVANE_INSTALLER_HOST_PROCESSES_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/unique_handle.h"
#include "installer/host_close.h"

namespace corvane {

class InstalledHostProcesses final : public HostProcesses {
 public:
  // `program` is the installed corvane.exe; `log` receives lines for the
  // installer's log.
  InstalledHostProcesses(std::wstring program, std::function<void(const std::wstring&)> log);
  ~InstalledHostProcesses() override = default;

  InstalledHostProcesses(const InstalledHostProcesses&) = delete;
  InstalledHostProcesses& operator=(const InstalledHostProcesses&) = delete;

  std::vector<RunningHost> Find() override;
  std::optional<std::vector<RunningHost>> Ask() override;
  std::vector<RunningHost> WaitForEnd(std::chrono::milliseconds patience) override;
  void Withdraw() override;

 private:
  struct Held {
    RunningHost host;
    UniqueHandle process;
  };

  void Hold(DWORD process_id);
  void FindByImagePath();

  const std::wstring program_;
  const std::function<void(const std::wstring&)> log_;
  std::vector<Held> held_;
  UniqueHandle close_event_;
};

}  // namespace corvane

#endif  // CORVANE_INSTALLER_HOST_PROCESSES_H_
