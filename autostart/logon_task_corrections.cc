#include "autostart/logon_task_corrections.h"

#include <optional>

#include "autostart/logon_task_shape.h"

namespace corvane {
namespace {

using Changes = std::vector<TaskChange>;

// Made in place: GCC 12 takes the copy of a temporary variant for a read
// of uninitialised memory.
void Add(Changes& changes, TaskField field, TaskChange::Value value = {}) {
  TaskChange& change = changes.emplace_back();
  change.field = field;
  change.value = std::move(value);
}

// The writes for one object: each value that was read and differs from its
// target or, for a new object, which was never read, every target value.
class Writes {
 public:
  explicit Writes(Changes& changes, bool new_object = false)
      : changes_(changes), new_object_(new_object) {}

  template <class Value, class Target>
  void Correct(const std::optional<Value>& current, TaskField field, const Target& target) {
    if (new_object_ || (current && *current != target)) {
      Add(changes_, field, target);
    }
  }

 private:
  Changes& changes_;
  const bool new_object_;
};

void CorrectPrincipal(const PrincipalSnapshot& principal, const std::wstring& users_group_name,
                      Changes& changes) {
  Writes writes(changes);
  writes.Correct(principal.run_level, TaskField::kRunLevel, kRunLevelHighest);
  if (principal.group_id && *principal.group_id != users_group_name) {
    Add(changes, TaskField::kGroupId, std::wstring(kUsersGroupSid));
  }
  writes.Correct(principal.logon_type, TaskField::kLogonType, kLogonTypeGroup);
}

// Enabled, and not narrowed to a time window, a delay or one user.
void CorrectLogonTrigger(const LogonTriggerSnapshot& trigger, Writes writes) {
  const std::wstring empty;
  writes.Correct(trigger.enabled, TaskField::kTriggerEnabled, kOleTrue);
  writes.Correct(trigger.execution_time_limit, TaskField::kTriggerExecutionTimeLimit, empty);
  writes.Correct(trigger.start_boundary, TaskField::kTriggerStartBoundary, empty);
  writes.Correct(trigger.end_boundary, TaskField::kTriggerEndBoundary, empty);
  writes.Correct(trigger.delay, TaskField::kTriggerDelay, empty);
  writes.Correct(trigger.user_id, TaskField::kTriggerUserId, empty);
}

void CorrectTriggers(const TriggersSnapshot& triggers, Changes& changes) {
  // A logon trigger in first place stays, and so do the triggers after it;
  // any other first trigger means the set was made for something else.
  if (triggers.count != 0) {
    if (!triggers.first_type) {
      return;
    }
    if (*triggers.first_type == kLogonTriggerType) {
      if (triggers.first_logon) {
        CorrectLogonTrigger(*triggers.first_logon, Writes(changes));
      }
      return;
    }
    Add(changes, TaskField::kClearTriggers);
  }
  Add(changes, TaskField::kNewLogonTrigger);
  CorrectLogonTrigger({}, Writes(changes, /*new_object=*/true));
}

void CorrectExecAction(const ExecActionSnapshot& action, const std::wstring& app_path,
                       Writes writes) {
  writes.Correct(action.path, TaskField::kActionPath, app_path);
  writes.Correct(action.arguments, TaskField::kActionArguments, std::wstring(kTrayArgument));
  writes.Correct(action.working_directory, TaskField::kActionWorkingDirectory, std::wstring());
}

void CorrectActions(const ActionsSnapshot& actions, const std::wstring& app_path,
                    Changes& changes) {
  // Exactly one exec action stays; anything else would start more than the
  // client at logon.
  if (actions.count != 0) {
    if (!actions.first_type) {
      return;
    }
    if (*actions.first_type == kExecActionType && actions.count == 1) {
      if (actions.only_exec) {
        CorrectExecAction(*actions.only_exec, app_path, Writes(changes));
      }
      return;
    }
    Add(changes, TaskField::kClearActions);
  }
  Add(changes, TaskField::kNewExecAction);
  CorrectExecAction({}, app_path, Writes(changes, /*new_object=*/true));
}

// StartWhenAvailable is not among them: whoever turned it off meant it.
void CorrectSettings(const SettingsSnapshot& settings, Changes& changes) {
  Writes writes(changes);
  writes.Correct(settings.run_only_if_idle, TaskField::kRunOnlyIfIdle, kOleFalse);
  writes.Correct(settings.disallow_start_if_on_batteries, TaskField::kDisallowStartIfOnBatteries,
                 kOleFalse);
  writes.Correct(settings.run_only_if_network_available, TaskField::kRunOnlyIfNetworkAvailable,
                 kOleFalse);
  writes.Correct(settings.execution_time_limit, TaskField::kExecutionTimeLimit,
                 std::wstring(kNoTimeLimit));
  writes.Correct(settings.delete_expired_task_after, TaskField::kDeleteExpiredTaskAfter,
                 std::wstring());
}

}  // namespace

std::vector<TaskChange> LogonTaskCorrections(const TaskSnapshot& task,
                                             const std::wstring& app_path,
                                             const std::wstring& users_group_name) {
  Changes changes;
  if (task.principal) {
    CorrectPrincipal(*task.principal, users_group_name, changes);
  }
  if (task.triggers) {
    CorrectTriggers(*task.triggers, changes);
  }
  if (task.actions) {
    CorrectActions(*task.actions, app_path, changes);
  }
  if (task.settings) {
    CorrectSettings(*task.settings, changes);
  }
  return changes;
}

}  // namespace corvane
