#include "autostart/logon_task_creation.h"

#include "autostart/logon_task_registration.h"
#include "autostart/logon_task_shape.h"
#include "base/com_string.h"

namespace corvane {
namespace {

using Microsoft::WRL::ComPtr;

// Highest run level for the Users group. Only the run level is essential:
// without it the elevated client could not start at all.
bool DefineGroupPrincipal(ITaskDefinition* definition) {
  ComPtr<IPrincipal> principal;
  if (FAILED(definition->get_Principal(&principal)) ||
      FAILED(principal->put_RunLevel(TASK_RUNLEVEL_HIGHEST))) {
    return false;
  }
  CallWithComString(kUsersGroupSid, [&](BSTR group) { return principal->put_GroupId(group); });
  principal->put_LogonType(TASK_LOGON_GROUP);
  return true;
}

// A logon trigger as the Task Scheduler makes it: it names no user, so it
// fires at every logon.
bool AddLogonTrigger(ITaskDefinition* definition) {
  ComPtr<ITriggerCollection> triggers;
  ComPtr<ITrigger> trigger;
  return SUCCEEDED(definition->get_Triggers(&triggers)) &&
         SUCCEEDED(triggers->Create(TASK_TRIGGER_LOGON, &trigger));
}

bool AddTrayAction(ITaskDefinition* definition, const std::wstring& app_path) {
  ComPtr<IActionCollection> actions;
  ComPtr<IAction> action;
  ComPtr<IExecAction> exec;
  if (FAILED(definition->get_Actions(&actions)) ||
      FAILED(actions->Create(TASK_ACTION_EXEC, &action)) || FAILED(action.As(&exec))) {
    return false;
  }
  return SUCCEEDED(CallWithComString(app_path, [&](BSTR path) { return exec->put_Path(path); })) &&
         SUCCEEDED(CallWithComString(
             kTrayArgument, [&](BSTR arguments) { return exec->put_Arguments(arguments); }));
}

// Start late rather than never, on batteries too, and run for as long as
// the client runs. None of it is essential.
void ApplyCreationSettings(ITaskDefinition* definition) {
  ComPtr<ITaskSettings> settings;
  if (FAILED(definition->get_Settings(&settings))) {
    return;
  }
  settings->put_StartWhenAvailable(VARIANT_TRUE);
  settings->put_DisallowStartIfOnBatteries(VARIANT_FALSE);
  CallWithComString(kNoTimeLimit,
                    [&](BSTR limit) { return settings->put_ExecutionTimeLimit(limit); });
}

}  // namespace

void CreateLogonTask(const RootFolderConnection& connection, const std::wstring& task_name,
                     const std::wstring& app_path) {
  if (!connection.opened()) {
    return;
  }
  ComPtr<ITaskDefinition> definition;
  if (FAILED(connection.service->NewTask(0, &definition)) ||
      !DefineGroupPrincipal(definition.Get()) || !AddLogonTrigger(definition.Get()) ||
      !AddTrayAction(definition.Get(), app_path)) {
    return;
  }
  ApplyCreationSettings(definition.Get());
  RegisterLogonTask(task_name, connection.folder.Get(), definition.Get());
}

}  // namespace corvane
