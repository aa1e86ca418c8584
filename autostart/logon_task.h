// The logon task in the Task Scheduler's root folder, through COM: made new,
// or brought back in place to its shape (logon_task_shape.h), and
// registered. Each works through the caller's connection (one that did not
// open does nothing) and reports nothing; the caller holds the task lock
// (auto_start_task.cc) and has opened the thread's apartment.
#ifndef CORVANE_AUTOSTART_LOGON_TASK_H_
#define CORVANE_AUTOSTART_LOGON_TASK_H_

#include <string>

#include "autostart/root_folder_connection.h"

namespace corvane {

// Builds and registers a new task. Any failure before registration leaves
// nothing behind.
void CreateLogonTask(const RootFolderConnection& connection, const std::wstring& task_name,
                     const std::wstring& app_path);

// Brings an existing task's definition to the shape for `app_path`, and
// registers it again only when something differed.
void UpdateLogonTask(const RootFolderConnection& connection, const std::wstring& task_name,
                     const std::wstring& app_path);

// Whether `definition` has the logon task's shape for `app_path` as it
// stands (HasLogonTaskShape): read only, nothing written.
bool HasLogonTaskShape(ITaskDefinition* definition, const std::wstring& app_path);

// The account name of the group `sid` (the domain dropped), which is how
// the Task Scheduler reads a principal's group back; `name` is left
// unchanged when the SID cannot be resolved.
void ResolveGroupName(const std::wstring& sid, std::wstring& name);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_H_
