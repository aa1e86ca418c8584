// The Task Scheduler model registered as the in-process server for
// CLSID_TaskScheduler while the object lives, with a store folder of its own
// that every process started meanwhile shares through the environment.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_TESTING_REGISTERED_SERVER_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_TESTING_REGISTERED_SERVER_H_

#include <windows.h>

#include <filesystem>
#include <string>

#include "standin/task_scheduler/server/server_registration.h"
#include "standin/task_scheduler/server/task_scheduler_server.h"

namespace corvane::standin {

class RegisteredServer {
 public:
  RegisteredServer()
      : store_(std::filesystem::temp_directory_path() /
               ("corvane-tasks-" + std::to_string(GetCurrentProcessId()))) {
    std::filesystem::create_directories(store_);
    SetEnvironmentVariableW(kTaskStoreVariable, store_.wstring().c_str());
    registered_ = RegisterTaskSchedulerServer(ServerBesideThisProgram()) == ERROR_SUCCESS;
  }
  ~RegisteredServer() {
    UnregisterTaskSchedulerServer();
    SetEnvironmentVariableW(kTaskStoreVariable, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(store_, ignored);
  }

  RegisteredServer(const RegisteredServer&) = delete;
  RegisteredServer& operator=(const RegisteredServer&) = delete;

  bool registered() const { return registered_; }
  std::wstring store() const { return store_.wstring(); }

  // The loaded server's own word on whether any of its objects is still
  // referenced (false when it is not loaded).
  static bool HoldsNoReferences() {
    const HMODULE server = GetModuleHandleW(kTaskSchedulerServerFile);
    const FARPROC export_address = server ? GetProcAddress(server, "DllCanUnloadNow") : nullptr;
    if (export_address == nullptr) {
      return false;
    }
    using CanUnloadNow = HRESULT(STDAPICALLTYPE*)();
    const auto can_unload_now =
        reinterpret_cast<CanUnloadNow>(reinterpret_cast<void (*)()>(export_address));
    return can_unload_now() == S_OK;
  }

 private:
  std::filesystem::path store_;
  bool registered_ = false;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_TESTING_REGISTERED_SERVER_H_
