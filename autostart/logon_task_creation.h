// Building and registering a new logon task.
#ifndef CORVANE_AUTOSTART_LOGON_TASK_CREATION_H_
#define CORVANE_AUTOSTART_LOGON_TASK_CREATION_H_

#include <string>

namespace corvane {

// Opens a connection of its own; any failure before registration leaves
// nothing behind, and nothing is reported. The caller holds TaskLock and
// has opened the thread's apartment.
void CreateLogonTask(const std::wstring& task_name, const std::wstring& app_path);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_CREATION_H_
