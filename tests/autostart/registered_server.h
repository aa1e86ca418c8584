// The Task Scheduler model registered as the in-process server for
// CLSID_TaskScheduler while the object lives, with a store folder of its own
// that every process started meanwhile shares through the environment.
#ifndef CORVANE_TESTS_AUTOSTART_REGISTERED_SERVER_H_
#define CORVANE_TESTS_AUTOSTART_REGISTERED_SERVER_H_

#include <windows.h>

#include <filesystem>
#include <string>

#include "standin/task_scheduler/server/server_registration.h"
#include "standin/task_scheduler/server/task_scheduler_server.h"

namespace corvane::testing {

class RegisteredServer {
 public:
  RegisteredServer()
      : store_(std::filesystem::temp_directory_path() /
               ("corvane-tasks-" + std::to_string(GetCurrentProcessId()))) {
    std::filesystem::create_directories(store_);
    SetEnvironmentVariableW(standin::kTaskStoreVariable, store_.wstring().c_str());
    registered_ = standin::RegisterTaskSchedulerServer(standin::ServerBesideThisProgram()) == ERROR_SUCCESS;
  }
  ~RegisteredServer() {
    standin::UnregisterTaskSchedulerServer();
    SetEnvironmentVariableW(standin::kTaskStoreVariable, nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(store_, ignored);
  }

  RegisteredServer(const RegisteredServer&) = delete;
  RegisteredServer& operator=(const RegisteredServer&) = delete;

  bool registered() const { return registered_; }
  std::wstring store() const { return store_.wstring(); }

 private:
  std::filesystem::path store_;
  bool registered_ = false;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_AUTOSTART_REGISTERED_SERVER_H_
