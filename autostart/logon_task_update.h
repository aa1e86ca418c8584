// Correcting an existing logon task in place.
#ifndef CORVANE_AUTOSTART_LOGON_TASK_UPDATE_H_
#define CORVANE_AUTOSTART_LOGON_TASK_UPDATE_H_

#include <string>

#include "autostart/root_folder_connection.h"

namespace corvane {

// Through the caller's `connection` (one that did not open changes nothing),
// brings the task's definition to the logon task's shape for `app_path`, and
// registers it again only when something differed. Reports nothing. The
// caller holds the task lock (auto_start_task.cc) and has opened the
// thread's apartment.
void UpdateLogonTask(const RootFolderConnection& connection, const std::wstring& task_name,
                     const std::wstring& app_path);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_UPDATE_H_
