#include "autostart/logon_task_corrections.h"

namespace corvane {
namespace {

using Changes = std::vector<TaskChange>;

// Made in place: GCC 12 takes the copy of a temporary variant for a read
// of uninitialised memory.
void Add(Changes& changes, TaskChange::Step step, TaskField field = TaskField{}, FieldValue value = {}) {
  TaskChange& change = changes.emplace_back();
  change.step = step;
  change.field = field;
  change.value = std::move(value);
}

// The writes for one part of the definition, in the order of the shape:
// each value that was read and differs from its target or, for a new
// trigger or action, which was never read, every target value.
void CorrectValues(TaskObject object, const TaskSnapshot& task, const std::wstring& app_path,
                   const std::wstring& users_group_name, bool new_object, Changes& changes) {
  for (size_t index = 0; index < kTaskFieldCount; ++index) {
    const TaskField field = FieldAt(index);
    const FieldShape& shape = ShapeOf(field);
    if (shape.object != object) {
      continue;
    }
    const std::optional<FieldValue>& current = task[field];
    switch (shape.correction) {
      case Correction::kWhenDifferent: {
        FieldValue target = TargetValue(field, app_path);
        if (new_object || (current && *current != target)) {
          Add(changes, TaskChange::Step::kWrite, field, std::move(target));
        }
        break;
      }
      case Correction::kAgainstAccountName:
        if (current && *current != FieldValue(users_group_name)) {
          Add(changes, TaskChange::Step::kWrite, field, TargetValue(field, app_path));
        }
        break;
      case Correction::kWithGroup:
      case Correction::kNotExamined:
        break;
    }
  }
}

// A set of triggers or actions of another shape is replaced by one new item:
// `kept` says whether the first item, of type `first_type`, is kept.
template <typename Kept>
void CorrectCollection(const std::optional<CollectionSnapshot>& collection, Kept kept, TaskChange::Step clear,
                       TaskChange::Step create, TaskObject object, const TaskSnapshot& task,
                       const std::wstring& app_path, Changes& changes) {
  if (!collection) {
    return;
  }
  if (collection->count != 0) {
    if (!collection->first_type) {
      return;
    }
    if (kept(*collection)) {
      CorrectValues(object, task, app_path, {}, /*new_object=*/false, changes);
      return;
    }
    Add(changes, clear);
  }
  Add(changes, create);
  CorrectValues(object, task, app_path, {}, /*new_object=*/true, changes);
}

}  // namespace

std::vector<TaskChange> LogonTaskCorrections(const TaskSnapshot& task, const std::wstring& app_path,
                                             const std::wstring& users_group_name) {
  Changes changes;
  CorrectValues(TaskObject::kPrincipal, task, app_path, users_group_name, /*new_object=*/false, changes);
  // A logon trigger in first place stays, and so do the triggers after it;
  // any other first trigger means the set was made for something else.
  CorrectCollection(
      task.triggers, [](const CollectionSnapshot& triggers) { return *triggers.first_type == kLogonTriggerType; },
      TaskChange::Step::kClearTriggers, TaskChange::Step::kNewLogonTrigger, TaskObject::kLogonTrigger, task,
      app_path, changes);
  // Exactly one exec action stays; anything else would start more than the
  // client at logon.
  CorrectCollection(
      task.actions,
      [](const CollectionSnapshot& actions) { return *actions.first_type == kExecActionType && actions.count == 1; },
      TaskChange::Step::kClearActions, TaskChange::Step::kNewExecAction, TaskObject::kExecAction, task, app_path,
      changes);
  CorrectValues(TaskObject::kSettings, task, app_path, users_group_name, /*new_object=*/false, changes);
  return changes;
}

bool HasLogonTaskShape(const TaskSnapshot& task, const std::wstring& app_path, const std::wstring& users_group_name) {
  const auto read = [](const std::optional<CollectionSnapshot>& collection) {
    return collection && (collection->count == 0 || collection->first_type);
  };
  if (users_group_name.empty() || !read(task.triggers) || !read(task.actions)) {
    return false;
  }
  for (size_t index = 0; index < kTaskFieldCount; ++index) {
    const Correction correction = ShapeOf(FieldAt(index)).correction;
    if ((correction == Correction::kWhenDifferent || correction == Correction::kAgainstAccountName) &&
        !task.values[index]) {
      return false;
    }
  }
  return LogonTaskCorrections(task, app_path, users_group_name).empty();
}

}  // namespace corvane
