// What brings an existing task back to the logon task's shape
// (logon_task_shape.h), decided from plain values read from its definition
// alone.
#ifndef CORVANE_AUTOSTART_LOGON_TASK_CORRECTIONS_H_
#define CORVANE_AUTOSTART_LOGON_TASK_CORRECTIONS_H_

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "autostart/logon_task_shape.h"

namespace corvane {

// A collection of triggers or actions as it was read.
struct CollectionSnapshot {
  long count = 0;
  // The first item's type, read only when there is an item; absent also
  // when the item itself could not be had.
  std::optional<long> first_type;
};

// An existing task's definition as it was read, once, before it is
// corrected. What could not be read is absent: a value whose read failed,
// every value of a part that could not be opened, the collections whose
// count could not be read. The values of the logon trigger are read only
// when the first trigger is one and answers as one; those of the exec
// action only when it is the only action and answers as one.
struct TaskSnapshot {
  std::optional<CollectionSnapshot> triggers;
  std::optional<CollectionSnapshot> actions;
  std::array<std::optional<FieldValue>, kTaskFieldCount> values;

  std::optional<FieldValue>& operator[](TaskField field) { return values[static_cast<size_t>(field)]; }
  const std::optional<FieldValue>& operator[](TaskField field) const {
    return values[static_cast<size_t>(field)];
  }
};

// One write: a property's value, or a step on a collection.
struct TaskChange {
  enum class Step {
    kWrite,
    kClearTriggers,
    // The trigger values written after it are the new trigger's.
    kNewLogonTrigger,
    kClearActions,
    // The action values written after it are the new action's.
    kNewExecAction,
  };

  Step step = Step::kWrite;
  TaskField field = TaskField{};  // of a kWrite
  FieldValue value;               // of a kWrite

  static TaskChange Write(TaskField field, FieldValue value) { return {Step::kWrite, field, std::move(value)}; }
  static TaskChange Do(Step step) { return {step, TaskField{}, FieldValue{}}; }

  bool operator==(const TaskChange&) const = default;
};

// The writes that correct `task`, in the order they are made: principal,
// triggers, actions, settings, each in the order of the shape. Empty when
// nothing differs. The service reads the Users group back by its account
// name, `users_group_name` (empty when it could not be resolved, and then
// every group differs).
std::vector<TaskChange> LogonTaskCorrections(const TaskSnapshot& task, const std::wstring& app_path,
                                             const std::wstring& users_group_name);

// Whether `task` is the logon task for `app_path` as it stands: every value
// the corrections compare was read, the Users group's account name is
// known, and nothing would be corrected. What could not be read counts
// against it, since it might be anything.
bool HasLogonTaskShape(const TaskSnapshot& task, const std::wstring& app_path, const std::wstring& users_group_name);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_CORRECTIONS_H_
