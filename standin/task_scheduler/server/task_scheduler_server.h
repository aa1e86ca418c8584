// The Task Scheduler model as an in-process COM server for
// CLSID_TaskScheduler, so that the real executable can be run against it
// under Wine, where the system's own Task Scheduler lacks principals and
// logon triggers.
//
// Use:
//   1. Build: corvane_task_scheduler_server.dll and
//      register_task_scheduler_server.exe land beside the test programs.
//   2. Register it in the Wine prefix:
//        tools/lib/wine-exec build/windows/bin/register_task_scheduler_server.exe
//      writes HKCU\Software\Classes\CLSID\{0f87369f-a4e5-4cfc-bd3e-73e6154572dd}
//      \InprocServer32 = the DLL beside the program (or the path given as its
//      argument), ThreadingModel "Both". On Windows that per-user entry takes
//      precedence over the machine-wide one; Wine 8 reads only the
//      machine-wide one, so that is taken over too (see
//      server_registration.h). "/unregister" undoes both.
//   3. Set CORVANE_TASK_STORE to a folder (a Windows path, such as
//      Z:\tmp\tasks) in the environment of every process that should share
//      the tasks. The server keeps them in that folder's tasks.txt (format in
//      task_store_file.h); ReadTaskStore reads them back. Without the
//      variable each process has tasks of its own, in memory.
//   4. Optionally set CORVANE_TASK_SCHEDULER_DELAY_MS to a number of
//      milliseconds that every new service takes to make, as a slow Task
//      Scheduler would.
//   5. Optionally set CORVANE_TASK_SCHEDULER_FAILURES to call points of the
//      model (ModelCall enumerators without their "k", separated by commas,
//      such as "DeleteTask"); each of them then fails with E_ACCESSDENIED,
//      as the service refuses a caller without the rights. Unknown names
//      are passed over.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_SERVER_TASK_SCHEDULER_SERVER_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_SERVER_TASK_SCHEDULER_SERVER_H_

namespace corvane::standin {

inline constexpr wchar_t kTaskStoreVariable[] = L"CORVANE_TASK_STORE";
inline constexpr wchar_t kServiceDelayVariable[] = L"CORVANE_TASK_SCHEDULER_DELAY_MS";
inline constexpr wchar_t kFailuresVariable[] = L"CORVANE_TASK_SCHEDULER_FAILURES";
inline constexpr wchar_t kTaskSchedulerServerFile[] = L"corvane_task_scheduler_server.dll";

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_SERVER_TASK_SCHEDULER_SERVER_H_
