// Registering the logon task's definition in the root folder.
#ifndef CORVANE_AUTOSTART_LOGON_TASK_REGISTRATION_H_
#define CORVANE_AUTOSTART_LOGON_TASK_REGISTRATION_H_

#include <windows.h>
#include <taskschd.h>

#include <string>

namespace corvane {

// Creates or replaces the task `task_name`. No user and no password: the
// definition's principal carries the group.
HRESULT RegisterLogonTask(const std::wstring& task_name, ITaskFolder* root_folder,
                          ITaskDefinition* definition);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_REGISTRATION_H_
