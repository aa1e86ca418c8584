// Registering the model's server for CLSID_TaskScheduler.
//
// On Windows the per-user class registration (HKCU\Software\Classes) takes
// precedence over the machine-wide one, and that alone would do. Wine 8
// reads COM classes from HKLM\Software\Classes only, so in a Wine prefix the
// machine-wide entry is taken over as well; the server it named is kept
// beside it and put back by UnregisterTaskSchedulerServer.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_SERVER_SERVER_REGISTRATION_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_SERVER_SERVER_REGISTRATION_H_

#include <windows.h>

#include <string>

namespace corvane::standin {

// {CLSID_TaskScheduler}\InprocServer32 names `dll_path`, usable from any
// apartment. Fails only when the per-user entry cannot be written; the
// machine-wide one is taken over where the caller may write it.
LSTATUS RegisterTaskSchedulerServer(const std::wstring& dll_path);

// Removes the per-user entry and gives the machine-wide one back to the
// server it named before.
LSTATUS UnregisterTaskSchedulerServer();

// The server DLL in the folder of the running program.
std::wstring ServerBesideThisProgram();

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_SERVER_SERVER_REGISTRATION_H_
