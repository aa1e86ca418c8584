// Registers (or with "/unregister" removes) the Task Scheduler model as the
// current user's CLSID_TaskScheduler. An argument names the DLL; by default
// it is the one beside this program.
#include <windows.h>

#include <cstdio>
#include <string>

#include "standin/task_scheduler/server/server_registration.h"

int wmain(int argc, wchar_t** argv) {
  const std::wstring argument = argc > 1 ? argv[1] : L"";
  if (argument == L"/unregister") {
    const LSTATUS status = corvane::standin::UnregisterTaskSchedulerServer();
    if (status != ERROR_SUCCESS) {
      std::fwprintf(stderr, L"Could not unregister the Task Scheduler model: error %ld\n",
                    static_cast<long>(status));
      return 1;
    }
    return 0;
  }
  const std::wstring server =
      argument.empty() ? corvane::standin::ServerBesideThisProgram() : argument;
  const LSTATUS status = corvane::standin::RegisterTaskSchedulerServer(server);
  if (status != ERROR_SUCCESS) {
    std::fwprintf(stderr, L"Could not register %ls: error %ld\n", server.c_str(),
                  static_cast<long>(status));
    return 1;
  }
  std::fwprintf(stdout, L"Registered %ls as the Task Scheduler of this user.\n", server.c_str());
  return 0;
}
