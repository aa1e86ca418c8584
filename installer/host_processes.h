// The running corvane.exe processes of an installation, as a deferred
// action running as the system reaches them: found by their image path and
// through the Restart Manager, asked to end through the Restart Manager
// (which sends them WM_QUERYENDSESSION and WM_ENDSESSION with
// ENDSESSION_CLOSEAPP) and through the close event that every host watches,
// and waited for on their process handles.
#ifndef CORVANE_INSTALLER_HOST_PROCESSES_H_
#define CORVANE_INSTALLER_HOST_PROCESSES_H_

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/unique_handle.h"
#include "installer/host_close.h"

namespace corvane {

class InstalledHostProcesses final : public HostProcesses {
 public:
  // `program` is the installed corvane.exe; `log` receives lines for the
  // installer's log.
  InstalledHostProcesses(std::wstring program, std::function<void(const std::wstring&)> log);
  // Ends the Restart Manager session (cancelling a shutdown still under
  // way) and closes every handle.
  ~InstalledHostProcesses() override;

  InstalledHostProcesses(const InstalledHostProcesses&) = delete;
  InstalledHostProcesses& operator=(const InstalledHostProcesses&) = delete;

  std::vector<RunningHost> Find() override;
  std::vector<RunningHost> Ask() override;
  std::vector<RunningHost> WaitForEnd(std::chrono::milliseconds patience) override;
  void Withdraw() override;

 private:
  struct Held {
    RunningHost host;
    UniqueHandle process;
  };

  void Hold(DWORD process_id);
  void FindByImagePath();
  void FindThroughRestartManager();
  void StopShutdown();

  const std::wstring program_;
  const std::function<void(const std::wstring&)> log_;
  std::vector<Held> held_;
  bool session_started_ = false;
  DWORD session_ = 0;
  bool restart_manager_listed_ = false;
  UniqueHandle close_event_;
  std::thread shutdown_;
};

}  // namespace corvane

#endif  // CORVANE_INSTALLER_HOST_PROCESSES_H_
