// What brings an existing task back to the logon task's shape, decided from
// a snapshot of its definition alone.
#ifndef CORVANE_AUTOSTART_LOGON_TASK_CORRECTIONS_H_
#define CORVANE_AUTOSTART_LOGON_TASK_CORRECTIONS_H_

#include <string>
#include <variant>
#include <vector>

#include "autostart/task_snapshot.h"

namespace corvane {

enum class TaskField {
  kRunLevel,
  // Written with the group's SID; once that write succeeded, the principal's
  // UserId is cleared too.
  kGroupId,
  kLogonType,
  kClearTriggers,
  // The trigger fields after it are the new trigger's.
  kNewLogonTrigger,
  kTriggerEnabled,
  kTriggerExecutionTimeLimit,
  kTriggerStartBoundary,
  kTriggerEndBoundary,
  kTriggerDelay,
  kTriggerUserId,
  kClearActions,
  // The action fields after it are the new action's.
  kNewExecAction,
  kActionPath,
  kActionArguments,
  kActionWorkingDirectory,
  kRunOnlyIfIdle,
  kDisallowStartIfOnBatteries,
  kRunOnlyIfNetworkAvailable,
  kExecutionTimeLimit,
  kDeleteExpiredTaskAfter,
};

// One write: nothing (clearing and creating), a number (an enumeration
// value or an OLE boolean) or a text.
struct TaskChange {
  using Value = std::variant<std::monostate, long, std::wstring>;

  TaskField field = TaskField::kRunLevel;
  Value value;

  bool operator==(const TaskChange&) const = default;
};

// The writes that correct `task`, in the order they are made: principal,
// triggers, actions, settings. Empty when nothing differs. A value that was
// not read is neither compared nor written; the service reads the Users
// group back by its account name, `users_group_name` (empty when it could
// not be resolved, and then every group differs).
std::vector<TaskChange> LogonTaskCorrections(const TaskSnapshot& task,
                                             const std::wstring& app_path,
                                             const std::wstring& users_group_name);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_CORRECTIONS_H_
