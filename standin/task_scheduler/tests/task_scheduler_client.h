// Just enough of a Task Scheduler client for the server's own tests, in
// plain COM: what any program does through CoCreateInstance.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_TESTS_TASK_SCHEDULER_CLIENT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_TESTS_TASK_SCHEDULER_CLIENT_H_

#include <windows.h>
#include <taskschd.h>
#include <wrl/client.h>

#include <string>

namespace corvane::standin {

// A single-threaded apartment for the scope's lifetime.
class ClientApartment {
 public:
  ClientApartment() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ClientApartment() {
    if (entered_) {
      CoUninitialize();
    }
  }

  ClientApartment(const ClientApartment&) = delete;
  ClientApartment& operator=(const ClientApartment&) = delete;

 private:
  const bool entered_;
};

// The root folder of whatever serves CLSID_TaskScheduler; null when a step
// failed.
Microsoft::WRL::ComPtr<ITaskFolder> OpenRootFolder();

// A logon task for the Users group that starts `path` with "--tray".
HRESULT RegisterTrayTask(ITaskFolder* folder, const std::wstring& name, const std::wstring& path);

// Whether the task exists and is enabled.
bool IsEnabled(ITaskFolder* folder, const std::wstring& name);
HRESULT SetEnabled(ITaskFolder* folder, const std::wstring& name, bool enabled);

// The path the task's only action starts; "(unreadable)" when any read
// failed or there is not exactly one action.
std::wstring ReadExecPath(ITaskFolder* folder, const std::wstring& name);

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_TESTS_TASK_SCHEDULER_CLIENT_H_
