// Building and registering a new logon task.
#ifndef CORVANE_AUTOSTART_LOGON_TASK_CREATION_H_
#define CORVANE_AUTOSTART_LOGON_TASK_CREATION_H_

#include <string>

#include "autostart/root_folder_connection.h"

namespace corvane {

// Through the caller's `connection`; one that did not open creates nothing.
// Any failure before registration leaves nothing behind, and nothing is
// reported. The caller holds the task lock (auto_start_task.cc) and has
// opened the thread's apartment.
void CreateLogonTask(const RootFolderConnection& connection, const std::wstring& task_name,
                     const std::wstring& app_path);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_CREATION_H_
