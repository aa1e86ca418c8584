// Bringing an existing task's definition back to the logon task's shape.
// A property that cannot be read is left alone; a differing one raises
// `changed` before it is written, so a definition whose write failed is
// still registered when anything else differed.
#include <wrl/client.h>

#include <string>

#include "autostart/auto_start_task.h"
#include "autostart/logon_task_shape.h"
#include "autostart/logon_trigger_interface.h"
#include "base/com_string.h"

namespace corvane {
namespace {

using Microsoft::WRL::ComPtr;

template <class Object, class Getter, class Setter, class Value>
void EnsureValue(Object* object, Getter get, Setter put, Value target, bool& changed) {
  Value current{};
  if (FAILED((object->*get)(&current)) || current == target) {
    return;
  }
  changed = true;
  (object->*put)(target);
}

template <class Object, class Getter, class Setter>
void EnsureText(Object* object, Getter get, Setter put, const std::wstring& target, bool& changed) {
  const auto current = ReadComString([&](BSTR* value) { return (object->*get)(value); });
  if (!current || *current == target) {
    return;
  }
  changed = true;
  CallWithComString(target, [&](BSTR value) { return (object->*put)(value); });
}

// The service reads the group back by its account name, so that is what the
// group id is compared with. An unresolvable name stays empty and every
// group id differs from it.
void EnsureUsersGroup(IPrincipal* principal, bool& changed) {
  const auto group = ReadComString([&](BSTR* value) { return principal->get_GroupId(value); });
  if (!group) {
    return;
  }
  std::wstring users_name;
  AutoStartTask::ResolveGroupName(kUsersGroupSid, users_name);
  if (*group == users_name) {
    return;
  }
  changed = true;
  const HRESULT grouped =
      CallWithComString(kUsersGroupSid, [&](BSTR sid) { return principal->put_GroupId(sid); });
  if (SUCCEEDED(grouped)) {
    CallWithComString(L"", [&](BSTR user) { return principal->put_UserId(user); });
  }
}

}  // namespace

bool AutoStartTask::EnsurePrincipal(ITaskDefinition* definition, bool& changed) {
  ComPtr<IPrincipal> principal;
  if (FAILED(definition->get_Principal(&principal))) {
    return false;
  }
  EnsureValue(principal.Get(), &IPrincipal::get_RunLevel, &IPrincipal::put_RunLevel,
              TASK_RUNLEVEL_HIGHEST, changed);
  EnsureUsersGroup(principal.Get(), changed);
  EnsureValue(principal.Get(), &IPrincipal::get_LogonType, &IPrincipal::put_LogonType,
              TASK_LOGON_GROUP, changed);
  return true;
}

bool AutoStartTask::EnsureLogonTrigger(ITaskDefinition* definition, bool& changed) {
  ComPtr<ITriggerCollection> triggers;
  LONG count = 0;
  if (FAILED(definition->get_Triggers(&triggers)) || FAILED(triggers->get_Count(&count))) {
    return false;
  }
  // A logon trigger in first place stays, and so do the triggers after it;
  // any other first trigger means the set was made for something else.
  ComPtr<ITrigger> trigger;
  if (count != 0) {
    TASK_TRIGGER_TYPE2 type = TASK_TRIGGER_EVENT;
    if (FAILED(triggers->get_Item(1, &trigger)) || FAILED(trigger->get_Type(&type))) {
      return false;
    }
    if (type != TASK_TRIGGER_LOGON) {
      if (FAILED(triggers->Clear())) {
        return false;
      }
      trigger.Reset();
    }
  }
  if (!trigger) {
    changed = true;
    if (FAILED(triggers->Create(TASK_TRIGGER_LOGON, &trigger))) {
      return false;
    }
  }
  ComPtr<ILogonTrigger> logon;
  if (FAILED(trigger.As(&logon))) {
    return false;
  }
  // Enabled, and not narrowed to a time window, a delay or one user.
  ILogonTrigger* const target = logon.Get();
  EnsureValue(target, &ILogonTrigger::get_Enabled, &ILogonTrigger::put_Enabled, VARIANT_TRUE,
              changed);
  EnsureText(target, &ILogonTrigger::get_ExecutionTimeLimit, &ILogonTrigger::put_ExecutionTimeLimit,
             L"", changed);
  EnsureText(target, &ILogonTrigger::get_StartBoundary, &ILogonTrigger::put_StartBoundary, L"",
             changed);
  EnsureText(target, &ILogonTrigger::get_EndBoundary, &ILogonTrigger::put_EndBoundary, L"",
             changed);
  EnsureText(target, &ILogonTrigger::get_Delay, &ILogonTrigger::put_Delay, L"", changed);
  EnsureText(target, &ILogonTrigger::get_UserId, &ILogonTrigger::put_UserId, L"", changed);
  return true;
}

bool AutoStartTask::EnsureTrayAction(ITaskDefinition* definition, const std::wstring& app_path,
                                     bool& changed) {
  ComPtr<IActionCollection> actions;
  LONG count = 0;
  if (FAILED(definition->get_Actions(&actions)) || FAILED(actions->get_Count(&count))) {
    return false;
  }
  // Exactly one exec action stays; anything else would start more than the
  // client at logon.
  ComPtr<IAction> action;
  if (count != 0) {
    TASK_ACTION_TYPE type = TASK_ACTION_EXEC;
    if (FAILED(actions->get_Item(1, &action)) || FAILED(action->get_Type(&type))) {
      return false;
    }
    if (type != TASK_ACTION_EXEC || count != 1) {
      if (FAILED(actions->Clear())) {
        return false;
      }
      action.Reset();
    }
  }
  // A new action starts with an empty path, which the comparison below
  // flags; creating it does not by itself.
  if (!action && FAILED(actions->Create(TASK_ACTION_EXEC, &action))) {
    return false;
  }
  ComPtr<IExecAction> exec;
  if (FAILED(action.As(&exec))) {
    return false;
  }
  IExecAction* const target = exec.Get();
  EnsureText(target, &IExecAction::get_Path, &IExecAction::put_Path, app_path, changed);
  EnsureText(target, &IExecAction::get_Arguments, &IExecAction::put_Arguments, kTrayArgument,
             changed);
  EnsureText(target, &IExecAction::get_WorkingDirectory, &IExecAction::put_WorkingDirectory, L"",
             changed);
  return true;
}

bool AutoStartTask::EnsureTaskSettings(ITaskDefinition* definition, bool& changed) {
  ComPtr<ITaskSettings> settings;
  if (FAILED(definition->get_Settings(&settings))) {
    return false;
  }
  // StartWhenAvailable is left as it is: whoever turned it off meant it.
  ITaskSettings* const target = settings.Get();
  EnsureValue(target, &ITaskSettings::get_RunOnlyIfIdle, &ITaskSettings::put_RunOnlyIfIdle,
              VARIANT_FALSE, changed);
  EnsureValue(target, &ITaskSettings::get_DisallowStartIfOnBatteries,
              &ITaskSettings::put_DisallowStartIfOnBatteries, VARIANT_FALSE, changed);
  EnsureValue(target, &ITaskSettings::get_RunOnlyIfNetworkAvailable,
              &ITaskSettings::put_RunOnlyIfNetworkAvailable, VARIANT_FALSE, changed);
  EnsureText(target, &ITaskSettings::get_ExecutionTimeLimit, &ITaskSettings::put_ExecutionTimeLimit,
             kNoTimeLimit, changed);
  EnsureText(target, &ITaskSettings::get_DeleteExpiredTaskAfter,
             &ITaskSettings::put_DeleteExpiredTaskAfter, L"", changed);
  return true;
}

}  // namespace corvane
