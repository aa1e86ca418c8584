#include "autostart/logon_task.h"

#include <windows.h>
#include <sddl.h>
#include <taskschd.h>
#include <wrl/client.h>

#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "autostart/logon_task_corrections.h"
#include "autostart/logon_task_shape.h"
#include "autostart/system_seams.h"
#include "base/com_string.h"
#include "base/unique_handle.h"
#include "platform/windows_sdk/logon_trigger.h"

namespace corvane {
namespace {

using Microsoft::WRL::ComPtr;

static_assert(kRunLevelHighest == TASK_RUNLEVEL_HIGHEST);
static_assert(kLogonTypeGroup == TASK_LOGON_GROUP);
static_assert(kLogonTriggerType == TASK_TRIGGER_LOGON);
static_assert(kExecActionType == TASK_ACTION_EXEC);
static_assert(kOleTrue == VARIANT_TRUE);
static_assert(kOleFalse == VARIANT_FALSE);

// The interface each part of the definition is read and written through,
// in the order of TaskObject.
template <TaskObject kObject>
using ComInterface = std::tuple_element_t<static_cast<size_t>(kObject),
                                          std::tuple<IPrincipal, ILogonTrigger, IExecAction, ITaskSettings>>;

// The parts of one definition that the shape's values are read and written
// through; null where a part could not be had, or where a change to its
// collection failed.
struct DefinitionParts {
  ComPtr<IPrincipal> principal;
  ComPtr<ITriggerCollection> triggers;
  ComPtr<ILogonTrigger> logon_trigger;
  ComPtr<IActionCollection> actions;
  ComPtr<IExecAction> exec_action;
  ComPtr<ITaskSettings> settings;

  template <TaskObject kObject>
  ComInterface<kObject>* Get() const {
    if constexpr (kObject == TaskObject::kPrincipal) {
      return principal.Get();
    } else if constexpr (kObject == TaskObject::kLogonTrigger) {
      return logon_trigger.Get();
    } else if constexpr (kObject == TaskObject::kExecAction) {
      return exec_action.Get();
    } else {
      return settings.Get();
    }
  }
};

// A value read through its getter: numbers (enumerations and OLE booleans)
// as long, texts as wide strings. Nothing when the part is missing or the
// read failed.
template <typename Object, typename Base, typename Value>
std::optional<FieldValue> ReadValue(Object* object, HRESULT (STDMETHODCALLTYPE Base::*get)(Value*)) {
  if (object == nullptr) {
    return std::nullopt;
  }
  if constexpr (std::is_same_v<Value, BSTR>) {
    std::optional<std::wstring> text = ReadComString([&](BSTR* value) { return (object->*get)(value); });
    if (!text) {
      return std::nullopt;
    }
    return FieldValue(std::move(*text));
  } else {
    Value value{};
    if (FAILED((object->*get)(&value))) {
      return std::nullopt;
    }
    return FieldValue(static_cast<long>(value));
  }
}

// A value written through its setter; nothing when the part is missing.
template <typename Object, typename Base, typename Value>
std::optional<HRESULT> WriteValue(Object* object, HRESULT (STDMETHODCALLTYPE Base::*put)(Value),
                                  const FieldValue& value) {
  if (object == nullptr) {
    return std::nullopt;
  }
  if constexpr (std::is_same_v<Value, BSTR>) {
    return CallWithComString(std::get<std::wstring>(value), [&](BSTR text) { return (object->*put)(text); });
  } else {
    return (object->*put)(static_cast<Value>(std::get<long>(value)));
  }
}

std::optional<FieldValue> Read(const DefinitionParts& parts, TaskField field) {
  switch (field) {
#define CORVANE_READ_TASK_FIELD(object, property, ...) \
  case TaskField::k##object##property:                 \
    return ReadValue(parts.Get<TaskObject::k##object>(), &ComInterface<TaskObject::k##object>::get_##property);
    CORVANE_LOGON_TASK_FIELDS(CORVANE_READ_TASK_FIELD)
#undef CORVANE_READ_TASK_FIELD
  }
  return std::nullopt;
}

std::optional<HRESULT> Write(const DefinitionParts& parts, TaskField field, const FieldValue& value) {
  switch (field) {
#define CORVANE_WRITE_TASK_FIELD(object, property, ...) \
  case TaskField::k##object##property:                  \
    return WriteValue(parts.Get<TaskObject::k##object>(), &ComInterface<TaskObject::k##object>::put_##property, value);
    CORVANE_LOGON_TASK_FIELDS(CORVANE_WRITE_TASK_FIELD)
#undef CORVANE_WRITE_TASK_FIELD
  }
  return std::nullopt;
}

// The fields of `object`, in the order of the shape.
template <typename Each>
void ForEachField(TaskObject object, Each each) {
  for (size_t index = 0; index < kTaskFieldCount; ++index) {
    if (ShapeOf(FieldAt(index)).object == object) {
      each(FieldAt(index));
    }
  }
}

// Writes what creation sets of `object`; false when a write that a new task
// cannot do without failed.
bool WriteNewValues(const DefinitionParts& parts, TaskObject object, const std::wstring& app_path) {
  bool written = true;
  ForEachField(object, [&](TaskField field) {
    const Creation creation = ShapeOf(field).creation;
    if (!written || creation == Creation::kDefault) {
      return;
    }
    const std::optional<HRESULT> result = Write(parts, field, TargetValue(field, app_path));
    if (creation == Creation::kSetOrAbandon && (!result || FAILED(*result))) {
      written = false;
    }
  });
  return written;
}

constexpr bool SetOnCreation(TaskObject object) {
  for (const FieldShape& shape : kTaskFields) {
    if (shape.object == object && shape.creation != Creation::kDefault) {
      return true;
    }
  }
  return false;
}

// Reads the values of `object` that the corrections compare.
void ReadValues(const DefinitionParts& parts, TaskObject object, TaskSnapshot& snapshot) {
  ForEachField(object, [&](TaskField field) {
    const Correction correction = ShapeOf(field).correction;
    if (correction == Correction::kWhenDifferent || correction == Correction::kAgainstAccountName) {
      snapshot[field] = Read(parts, field);
    }
  });
}

// A collection's count and first item's type, keeping the collection for
// changes. Collections count from 1.
template <typename Collection, typename Item, typename Type>
std::optional<CollectionSnapshot> ReadCollection(Collection* collection, ComPtr<Item>& first, Type& type) {
  LONG count = 0;
  if (FAILED(collection->get_Count(&count))) {
    return std::nullopt;
  }
  CollectionSnapshot read;
  read.count = count;
  if (count != 0 && SUCCEEDED(collection->get_Item(1, &first)) && SUCCEEDED(first->get_Type(&type))) {
    read.first_type = type;
  } else {
    first.Reset();
  }
  return read;
}

// Reads an existing definition's parts and, through them, what the
// corrections compare.
TaskSnapshot ReadDefinition(ITaskDefinition* definition, DefinitionParts& parts) {
  TaskSnapshot snapshot;
  if (FAILED(definition->get_Principal(&parts.principal))) {
    parts.principal.Reset();
  }
  ReadValues(parts, TaskObject::kPrincipal, snapshot);

  ComPtr<ITrigger> first_trigger;
  TASK_TRIGGER_TYPE2 trigger_type = TASK_TRIGGER_EVENT;
  if (SUCCEEDED(definition->get_Triggers(&parts.triggers)) &&
      (snapshot.triggers = ReadCollection(parts.triggers.Get(), first_trigger, trigger_type))) {
    if (snapshot.triggers->first_type == kLogonTriggerType && FAILED(first_trigger.As(&parts.logon_trigger))) {
      parts.logon_trigger.Reset();
    }
    ReadValues(parts, TaskObject::kLogonTrigger, snapshot);
  } else {
    parts.triggers.Reset();
  }

  ComPtr<IAction> first_action;
  TASK_ACTION_TYPE action_type = TASK_ACTION_EXEC;
  if (SUCCEEDED(definition->get_Actions(&parts.actions)) &&
      (snapshot.actions = ReadCollection(parts.actions.Get(), first_action, action_type))) {
    if (snapshot.actions->first_type == kExecActionType && snapshot.actions->count == 1 &&
        FAILED(first_action.As(&parts.exec_action))) {
      parts.exec_action.Reset();
    }
    ReadValues(parts, TaskObject::kExecAction, snapshot);
  } else {
    parts.actions.Reset();
  }

  if (FAILED(definition->get_Settings(&parts.settings))) {
    parts.settings.Reset();
  }
  ReadValues(parts, TaskObject::kSettings, snapshot);
  return snapshot;
}

// A new item of `collection`, reached as `item`; false, with `item` null,
// when its creation or the interface query fails.
template <typename Created, typename Collection, typename Type, typename Item>
bool CreateItem(Collection* collection, Type type, ComPtr<Item>& item) {
  ComPtr<Created> created;
  if (FAILED(collection->Create(type, &created)) || FAILED(created.As(&item))) {
    item.Reset();
    return false;
  }
  return true;
}

// Clears `collection` (one that could not be cleared gets no new item), or
// makes its new item, reached as `item`; whether the step counts as a
// change to register.
template <typename Created, typename Collection, typename Type, typename Item>
bool CollectionStep(bool clear, ComPtr<Collection>& collection, Type type, ComPtr<Item>& item,
                    bool creation_counts) {
  if (!collection) {
    return false;
  }
  if (clear) {
    if (FAILED(collection->Clear())) {
      collection.Reset();
    }
    return false;
  }
  CreateItem<Created>(collection.Get(), type, item);
  return creation_counts;
}

// Writes `changes` in order without looking at their results, except that
// a failed clearing, creation or interface query in a collection leaves
// that collection's later changes unwritten, and that what goes with the
// group is written only after the group's write succeeded. Returns whether
// the definition is to be registered: whether any change got as far as
// being attempted, a new trigger from its creation on. Clearing a
// collection and creating an action do not count by themselves; the writes
// that follow them do.
bool Apply(DefinitionParts& parts, const std::vector<TaskChange>& changes) {
  bool changed = false;
  for (const TaskChange& change : changes) {
    switch (change.step) {
      case TaskChange::Step::kWrite: {
        const std::optional<HRESULT> result = Write(parts, change.field, change.value);
        if (!result) {
          break;
        }
        changed = true;
        if (ShapeOf(change.field).correction == Correction::kAgainstAccountName && SUCCEEDED(*result)) {
          ForEachField(ShapeOf(change.field).object, [&](TaskField field) {
            if (ShapeOf(field).correction == Correction::kWithGroup) {
              Write(parts, field, TargetValue(field, {}));
            }
          });
        }
        break;
      }
      case TaskChange::Step::kClearTriggers:
      case TaskChange::Step::kNewLogonTrigger:
        // A new trigger counts from its creation on: a cleared set is
        // registered even when no new trigger could be made.
        changed |= CollectionStep<ITrigger>(change.step == TaskChange::Step::kClearTriggers, parts.triggers,
                                            TASK_TRIGGER_LOGON, parts.logon_trigger, /*creation_counts=*/true);
        break;
      case TaskChange::Step::kClearActions:
      case TaskChange::Step::kNewExecAction:
        // A new action does not: its path and arguments are written next,
        // and those do.
        changed |= CollectionStep<IAction>(change.step == TaskChange::Step::kClearActions, parts.actions,
                                           TASK_ACTION_EXEC, parts.exec_action, /*creation_counts=*/false);
        break;
    }
  }
  return changed;
}

// Creates or replaces the task `task_name`. No user and no password: the
// definition's principal carries the group. The registered task the call
// hands back is not needed.
void RegisterLogonTask(const std::wstring& task_name, ITaskFolder* root_folder, ITaskDefinition* definition) {
  ComPtr<IRegisteredTask> registered;
  CallWithComString(task_name, [&](BSTR path) {
    return root_folder->RegisterTaskDefinition(path, definition, TASK_CREATE_OR_UPDATE, EmptyVariant(),
                                               EmptyVariant(), TASK_LOGON_SERVICE_ACCOUNT, EmptyVariant(),
                                               &registered);
  });
}

}  // namespace

void CreateLogonTask(const RootFolderConnection& connection, const std::wstring& task_name,
                     const std::wstring& app_path) {
  if (!connection.opened()) {
    return;
  }
  ComPtr<ITaskDefinition> definition;
  if (FAILED(connection.service->NewTask(0, &definition))) {
    return;
  }
  // A new task cannot do without its principal, its logon trigger (as the
  // Task Scheduler makes it, naming no user, so that it fires at every
  // logon) and its exec action; its settings only refine it.
  DefinitionParts parts;
  if (FAILED(definition->get_Principal(&parts.principal)) ||
      !WriteNewValues(parts, TaskObject::kPrincipal, app_path)) {
    return;
  }
  ComPtr<ITrigger> trigger;
  if (FAILED(definition->get_Triggers(&parts.triggers)) ||
      FAILED(parts.triggers->Create(TASK_TRIGGER_LOGON, &trigger))) {
    return;
  }
  if constexpr (SetOnCreation(TaskObject::kLogonTrigger)) {
    if (FAILED(trigger.As(&parts.logon_trigger)) || !WriteNewValues(parts, TaskObject::kLogonTrigger, app_path)) {
      return;
    }
  }
  if (FAILED(definition->get_Actions(&parts.actions)) ||
      !CreateItem<IAction>(parts.actions.Get(), TASK_ACTION_EXEC, parts.exec_action) ||
      !WriteNewValues(parts, TaskObject::kExecAction, app_path)) {
    return;
  }
  if (SUCCEEDED(definition->get_Settings(&parts.settings))) {
    WriteNewValues(parts, TaskObject::kSettings, app_path);
  }
  RegisterLogonTask(task_name, connection.folder.Get(), definition.Get());
}

void UpdateLogonTask(const RootFolderConnection& connection, const std::wstring& task_name,
                     const std::wstring& app_path) {
  if (!connection.opened()) {
    return;
  }
  ComPtr<IRegisteredTask> task;
  ComPtr<ITaskDefinition> definition;
  const HRESULT found =
      CallWithComString(task_name, [&](BSTR name) { return connection.folder->GetTask(name, &task); });
  if (FAILED(found) || FAILED(task->get_Definition(&definition))) {
    return;
  }
  DefinitionParts parts;
  const TaskSnapshot snapshot = ReadDefinition(definition.Get(), parts);
  // Looked up only when there is a group to compare with it. An unresolvable
  // name stays empty, and every group but an empty one then differs.
  std::wstring users_group_name;
  if (snapshot[TaskField::kPrincipalGroupId]) {
    ResolveGroupName(kUsersGroupSid, users_group_name);
  }
  const std::vector<TaskChange> changes = LogonTaskCorrections(snapshot, app_path, users_group_name);
  // Nothing differs: nothing is written, nothing registered.
  if (changes.empty()) {
    return;
  }
  if (Apply(parts, changes)) {
    RegisterLogonTask(task_name, connection.folder.Get(), definition.Get());
  }
}

bool HasLogonTaskShape(ITaskDefinition* definition, const std::wstring& app_path) {
  DefinitionParts parts;
  const TaskSnapshot snapshot = ReadDefinition(definition, parts);
  std::wstring users_group_name;
  ResolveGroupName(kUsersGroupSid, users_group_name);
  return HasLogonTaskShape(snapshot, app_path, users_group_name);
}

void ResolveGroupName(const std::wstring& sid, std::wstring& name) {
  constexpr DWORD kNameCapacity = 256;
  UniqueLocalMemory<PSID> converted;
  if (!ConvertStringSidToSidW(sid.c_str(), converted.Receive())) {
    return;
  }
  wchar_t account[kNameCapacity] = {};
  wchar_t domain[kNameCapacity] = {};
  DWORD account_size = kNameCapacity;
  DWORD domain_size = kNameCapacity;
  SID_NAME_USE use = SidTypeUnknown;
  if (!LookUpAccountOfSid(converted.get(), account, &account_size, domain, &domain_size, &use)) {
    return;
  }
  // The account alone: the task's principal reads back without the domain.
  account[kNameCapacity - 1] = L'\0';
  name = account;
}

}  // namespace corvane
