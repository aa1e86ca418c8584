/*
 * Reads an existing task's definition through COM into a plain snapshot and later writes a list of
 * changes back through the same interface pointers. The constructor does all the reading; the
 * corrections are decided elsewhere from the snapshot, and Apply carries them out one by one. The
 * kept pointers are the shared state: a read, clearing or creation that fails leaves one null, and
 * later writes through it are skipped. Order matters, since a creation replaces the pointer that
 * the field writes after it use.
 */
#include "autostart/definition_editor.h"

#include <optional>
#include <string>
#include <variant>

#include "autostart/logon_task_shape.h"
#include "base/com_string.h"

namespace corvane {
namespace {

using Microsoft::WRL::ComPtr;

// Snapshot values are compared with these constants, and Write casts them back to SDK types. A
// mismatch would make a correct task look wrong or write another setting, so it stops the build
// instead.
static_assert(kRunLevelHighest == TASK_RUNLEVEL_HIGHEST);
static_assert(kLogonTypeGroup == TASK_LOGON_GROUP);
static_assert(kLogonTriggerType == TASK_TRIGGER_LOGON);
static_assert(kExecActionType == TASK_ACTION_EXEC);
static_assert(kOleTrue == VARIANT_TRUE);
static_assert(kOleFalse == VARIANT_FALSE);

// Value has to be the exact type the getter writes: VARIANT_BOOL is 16 bits wide, long is 32.
// Widening keeps the sign, so VARIANT_TRUE (-1) arrives as -1 and equals kOleTrue.
template <class Value, class Getter>
std::optional<long> ReadNumber(Getter&& getter) {
  Value value{};
  if (FAILED(getter(&value))) {
    return std::nullopt;
  }
  return static_cast<long>(value);
}

// Getter is deduced separately from Object, so a getter inherited from a base interface fits too.
template <class Object, class Getter>
std::optional<std::wstring> ReadText(Object* object, Getter get) {
  return ReadComString([&](BSTR* value) { return (object->*get)(value); });
}

// Each value is read on its own: if get_Delay fails, only the delay goes uncorrected.
LogonTriggerSnapshot ReadLogonTrigger(ILogonTrigger* trigger) {
  LogonTriggerSnapshot read;
  read.enabled = ReadNumber<VARIANT_BOOL>([&](auto* value) { return trigger->get_Enabled(value); });
  read.execution_time_limit = ReadText(trigger, &ILogonTrigger::get_ExecutionTimeLimit);
  read.start_boundary = ReadText(trigger, &ILogonTrigger::get_StartBoundary);
  read.end_boundary = ReadText(trigger, &ILogonTrigger::get_EndBoundary);
  read.delay = ReadText(trigger, &ILogonTrigger::get_Delay);
  read.user_id = ReadText(trigger, &ILogonTrigger::get_UserId);
  return read;
}

ExecActionSnapshot ReadExecAction(IExecAction* action) {
  ExecActionSnapshot read;
  read.path = ReadText(action, &IExecAction::get_Path);
  read.arguments = ReadText(action, &IExecAction::get_Arguments);
  read.working_directory = ReadText(action, &IExecAction::get_WorkingDirectory);
  return read;
}

// Flags the definition as changed and writes through `object`, unless the
// object is missing.
template <class Object, class Call>
void Put(const ComPtr<Object>& object, bool& changed, Call&& call) {
  // A change without its object is dropped and does not count towards registration.
  if (!object) {
    return;
  }
  changed = true;
  call(object.Get());
}

// Both lambdas capture by reference, which holds because Put runs its call before returning;
// `text` may therefore be a temporary of the caller.
template <class Object, class Setter>
void PutText(const ComPtr<Object>& object, bool& changed, Setter put, const std::wstring& text) {
  Put(object, changed, [&](Object* target) {
    CallWithComString(text, [&](BSTR value) { return (target->*put)(value); });
  });
}

}  // namespace

// The four reads are independent, so a failure in one still lets the other parts be corrected.
DefinitionEditor::DefinitionEditor(ITaskDefinition* definition) {
  ReadPrincipal(definition);
  ReadTriggers(definition);
  ReadActions(definition);
  ReadSettings(definition);
}

// The snapshot's part is assigned last; after an early return it stays empty and no principal
// change is asked for.
void DefinitionEditor::ReadPrincipal(ITaskDefinition* definition) {
  if (FAILED(definition->get_Principal(&principal_))) {
    principal_.Reset();
    return;
  }
  IPrincipal* const principal = principal_.Get();
  PrincipalSnapshot read;
  read.run_level =
      ReadNumber<TASK_RUNLEVEL_TYPE>([&](auto* value) { return principal->get_RunLevel(value); });
  read.group_id = ReadText(principal, &IPrincipal::get_GroupId);
  read.logon_type =
      ReadNumber<TASK_LOGON_TYPE>([&](auto* value) { return principal->get_LogonType(value); });
  snapshot_.principal = read;
}

void DefinitionEditor::ReadTriggers(ITaskDefinition* definition) {
  LONG count = 0;
  // An unknown size must not pass for 0: an empty set is given a new trigger, which would then
  // join those already there.
  if (FAILED(definition->get_Triggers(&triggers_)) || FAILED(triggers_->get_Count(&count))) {
    triggers_.Reset();
    return;
  }
  TriggersSnapshot read;
  read.count = count;
  ComPtr<ITrigger> first;
  TASK_TRIGGER_TYPE2 type = TASK_TRIGGER_EVENT;
  // Collections count from 1.
  if (count != 0 && SUCCEEDED(triggers_->get_Item(1, &first)) &&
      SUCCEEDED(first->get_Type(&type))) {
    // Recorded even if the logon interface cannot be had. The corrections then see a logon trigger
    // without values and leave it alone, where a missing or different type would lead them
    // elsewhere.
    read.first_type = type;
    if (type == TASK_TRIGGER_LOGON && SUCCEEDED(first.As(&logon_trigger_))) {
      read.first_logon = ReadLogonTrigger(logon_trigger_.Get());
    }
  }
  snapshot_.triggers = read;
}

void DefinitionEditor::ReadActions(ITaskDefinition* definition) {
  LONG count = 0;
  if (FAILED(definition->get_Actions(&actions_)) || FAILED(actions_->get_Count(&count))) {
    actions_.Reset();
    return;
  }
  ActionsSnapshot read;
  read.count = count;
  ComPtr<IAction> first;
  TASK_ACTION_TYPE type = TASK_ACTION_EXEC;
  if (count != 0 && SUCCEEDED(actions_->get_Item(1, &first)) &&
      SUCCEEDED(first->get_Type(&type))) {
    read.first_type = type;
    // Fields are read only from an action that will stay. With two actions, the first an exec one,
    // exec_action_ remains null, the corrections clear both, and the creation fills the pointer.
    if (type == TASK_ACTION_EXEC && count == 1 && SUCCEEDED(first.As(&exec_action_))) {
      read.only_exec = ReadExecAction(exec_action_.Get());
    }
  }
  snapshot_.actions = read;
}

void DefinitionEditor::ReadSettings(ITaskDefinition* definition) {
  if (FAILED(definition->get_Settings(&settings_))) {
    settings_.Reset();
    return;
  }
  ITaskSettings* const settings = settings_.Get();
  SettingsSnapshot read;
  read.run_only_if_idle =
      ReadNumber<VARIANT_BOOL>([&](auto* value) { return settings->get_RunOnlyIfIdle(value); });
  read.disallow_start_if_on_batteries = ReadNumber<VARIANT_BOOL>(
      [&](auto* value) { return settings->get_DisallowStartIfOnBatteries(value); });
  read.run_only_if_network_available = ReadNumber<VARIANT_BOOL>(
      [&](auto* value) { return settings->get_RunOnlyIfNetworkAvailable(value); });
  read.execution_time_limit = ReadText(settings, &ITaskSettings::get_ExecutionTimeLimit);
  read.delete_expired_task_after = ReadText(settings, &ITaskSettings::get_DeleteExpiredTaskAfter);
  snapshot_.settings = read;
}

// If clearing the actions fails, for example, the creation and the three field writes after it all
// skip, and the result is false unless another part was written.
bool DefinitionEditor::Apply(const std::vector<TaskChange>& changes) {
  bool changed = false;
  for (const TaskChange& change : changes) {
    Write(change, changed);
  }
  return changed;
}

// The value is fetched only in cases that use it, because std::get throws on the wrong alternative
// and the clear and create changes carry none. A new field needs a case matching the type its
// correction stores.
void DefinitionEditor::Write(const TaskChange& change, bool& changed) {
  const auto number = [&] { return std::get<long>(change.value); };
  const auto flag = [&] { return static_cast<VARIANT_BOOL>(number()); };
  const auto text = [&] { return std::get<std::wstring>(change.value); };
  switch (change.field) {
    case TaskField::kRunLevel:
      return Put(principal_, changed, [&](IPrincipal* principal) {
        principal->put_RunLevel(static_cast<TASK_RUNLEVEL_TYPE>(number()));
      });
    case TaskField::kGroupId:
      return Put(principal_, changed, [&](IPrincipal* principal) {
        const HRESULT grouped =
            CallWithComString(text(), [&](BSTR group) { return principal->put_GroupId(group); });
        // A principal runs as either a user or a group. Clearing the user after a failed group
        // write could leave it with neither.
        if (SUCCEEDED(grouped)) {
          CallWithComString(L"", [&](BSTR user) { return principal->put_UserId(user); });
        }
      });
    case TaskField::kLogonType:
      return Put(principal_, changed, [&](IPrincipal* principal) {
        principal->put_LogonType(static_cast<TASK_LOGON_TYPE>(number()));
      });
    case TaskField::kClearTriggers:
      // A set that could not be cleared gets no new trigger.
      if (triggers_ && FAILED(triggers_->Clear())) {
        // logon_trigger_ is null here already, as clearing is asked for only when the first
        // trigger is of another type. So the six trigger writes that follow are skipped as well.
        triggers_.Reset();
      }
      return;
    case TaskField::kNewLogonTrigger:
      // Flagged before the creation: a cleared set is registered even when
      // no new trigger could be made.
      return Put(triggers_, changed, [&](ITriggerCollection* triggers) {
        ComPtr<ITrigger> trigger;
        if (FAILED(triggers->Create(TASK_TRIGGER_LOGON, &trigger)) ||
            FAILED(trigger.As(&logon_trigger_))) {
          // The trigger fields that follow then find no object and are skipped.
          logon_trigger_.Reset();
        }
      });
    case TaskField::kTriggerEnabled:
      return Put(logon_trigger_, changed,
                 [&](ILogonTrigger* trigger) { trigger->put_Enabled(flag()); });
    case TaskField::kTriggerExecutionTimeLimit:
      return PutText(logon_trigger_, changed, &ILogonTrigger::put_ExecutionTimeLimit, text());
    case TaskField::kTriggerStartBoundary:
      return PutText(logon_trigger_, changed, &ILogonTrigger::put_StartBoundary, text());
    case TaskField::kTriggerEndBoundary:
      return PutText(logon_trigger_, changed, &ILogonTrigger::put_EndBoundary, text());
    case TaskField::kTriggerDelay:
      return PutText(logon_trigger_, changed, &ILogonTrigger::put_Delay, text());
    case TaskField::kTriggerUserId:
      return PutText(logon_trigger_, changed, &ILogonTrigger::put_UserId, text());
    case TaskField::kClearActions:
      if (actions_ && FAILED(actions_->Clear())) {
        actions_.Reset();
      }
      return;
    case TaskField::kNewExecAction:
      // Not flagged: its path and arguments are written next, and those are.
      if (actions_) {
        // From here on exec_action_ is the new action, so the path, arguments and working
        // directory go to it. If it could not be made, those writes skip and the cleared set alone
        // does not ask for registration.
        ComPtr<IAction> action;
        if (FAILED(actions_->Create(TASK_ACTION_EXEC, &action)) ||
            FAILED(action.As(&exec_action_))) {
          exec_action_.Reset();
        }
      }
      return;
    case TaskField::kActionPath:
      return PutText(exec_action_, changed, &IExecAction::put_Path, text());
    case TaskField::kActionArguments:
      return PutText(exec_action_, changed, &IExecAction::put_Arguments, text());
    case TaskField::kActionWorkingDirectory:
      return PutText(exec_action_, changed, &IExecAction::put_WorkingDirectory, text());
    case TaskField::kRunOnlyIfIdle:
      return Put(settings_, changed,
                 [&](ITaskSettings* settings) { settings->put_RunOnlyIfIdle(flag()); });
    case TaskField::kDisallowStartIfOnBatteries:
      return Put(settings_, changed, [&](ITaskSettings* settings) {
        settings->put_DisallowStartIfOnBatteries(flag());
      });
    case TaskField::kRunOnlyIfNetworkAvailable:
      return Put(settings_, changed, [&](ITaskSettings* settings) {
        settings->put_RunOnlyIfNetworkAvailable(flag());
      });
    case TaskField::kExecutionTimeLimit:
      return PutText(settings_, changed, &ITaskSettings::put_ExecutionTimeLimit, text());
    case TaskField::kDeleteExpiredTaskAfter:
      return PutText(settings_, changed, &ITaskSettings::put_DeleteExpiredTaskAfter, text());
  }
}

}  // namespace corvane
