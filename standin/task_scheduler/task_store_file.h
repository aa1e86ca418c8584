// The tasks of a model kept on disk: one UTF-8 text file, "tasks.txt", in a
// folder of the caller's choosing, so several processes (the product and a
// test that inspects what it registered) see the same tasks.
//
// One line per value, "key=value", backslash and line breaks escaped as
// "\\", "\n" and "\r". "task=NAME" starts a task; "trigger=TYPE" and
// "action=TYPE" start one of its triggers or actions, whose values follow
// as "trigger.KEY" and "action.KEY"; "principal.KEY" and "settings.KEY"
// belong to the task. Keys are the property names of the interfaces
// (principal.RunLevel, action.Path, settings.ExecutionTimeLimit...), and
// enumerations and booleans are written as their numbers (VARIANT_TRUE -1).
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_TASK_STORE_FILE_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_TASK_STORE_FILE_H_

#include <map>
#include <string>

#include "standin/task_scheduler/task_data.h"

namespace corvane::standin {

using TaskTable = std::map<std::wstring, DefinitionData>;

// No tasks when the folder holds no store yet.
TaskTable ReadTaskStore(const std::wstring& folder);

// Replaces the store as a whole, so a reader never sees half of it.
bool WriteTaskStore(const std::wstring& folder, const TaskTable& tasks);

// The lines of one definition, as the store writes them.
std::string DescribeDefinition(const DefinitionData& definition);

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_TASK_STORE_FILE_H_
