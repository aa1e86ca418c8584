// The logon task's shape (autostart/logon_task_shape.h) as the Task
// Scheduler model holds it, for tests that store the task as the host
// makes it.
#ifndef CORVANE_TESTS_AUTOSTART_LOGON_TASK_SHAPE_DATA_H_
#define CORVANE_TESTS_AUTOSTART_LOGON_TASK_SHAPE_DATA_H_

#include <string>

#include "standin/task_scheduler/task_data.h"

namespace corvane::testing {

inline constexpr wchar_t kAppPath[] = L"C:\\Program Files\\Corvane\\corvane.exe";

// The task as creation leaves it and correction restores it, for `app_path`.
standin::DefinitionData LogonTaskShape(const std::wstring& app_path = kAppPath);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_AUTOSTART_LOGON_TASK_SHAPE_DATA_H_
