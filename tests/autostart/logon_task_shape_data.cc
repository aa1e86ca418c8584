#include "tests/autostart/logon_task_shape_data.h"

#include "autostart/logon_task_shape.h"

namespace corvane::testing {
namespace {

// Where the model keeps each property of the shape.
void StoreValue(standin::DefinitionData& task, TaskField field, const FieldValue& value) {
  const auto number = [&] { return std::get<long>(value); };
  const auto flag = [&] { return static_cast<VARIANT_BOOL>(number()); };
  const auto text = [&] { return std::get<std::wstring>(value); };
  standin::PrincipalData& principal = task.principal;
  standin::TriggerData& trigger = task.triggers.at(0);
  standin::ActionData& action = task.actions.at(0);
  standin::SettingsData& settings = task.settings;
  switch (field) {
    case TaskField::kPrincipalRunLevel:
      principal.run_level = static_cast<TASK_RUNLEVEL_TYPE>(number());
      return;
    case TaskField::kPrincipalGroupId:
      principal.group_id = text();
      return;
    case TaskField::kPrincipalUserId:
      principal.user_id = text();
      return;
    case TaskField::kPrincipalLogonType:
      principal.logon_type = static_cast<TASK_LOGON_TYPE>(number());
      return;
    case TaskField::kLogonTriggerEnabled:
      trigger.enabled = flag();
      return;
    case TaskField::kLogonTriggerExecutionTimeLimit:
      trigger.execution_time_limit = text();
      return;
    case TaskField::kLogonTriggerStartBoundary:
      trigger.start_boundary = text();
      return;
    case TaskField::kLogonTriggerEndBoundary:
      trigger.end_boundary = text();
      return;
    case TaskField::kLogonTriggerDelay:
      trigger.delay = text();
      return;
    case TaskField::kLogonTriggerUserId:
      trigger.user_id = text();
      return;
    case TaskField::kExecActionPath:
      action.path = text();
      return;
    case TaskField::kExecActionArguments:
      action.arguments = text();
      return;
    case TaskField::kExecActionWorkingDirectory:
      action.working_directory = text();
      return;
    case TaskField::kSettingsRunOnlyIfIdle:
      settings.run_only_if_idle = flag();
      return;
    case TaskField::kSettingsDisallowStartIfOnBatteries:
      settings.disallow_start_if_on_batteries = flag();
      return;
    case TaskField::kSettingsRunOnlyIfNetworkAvailable:
      settings.run_only_if_network_available = flag();
      return;
    case TaskField::kSettingsExecutionTimeLimit:
      settings.execution_time_limit = text();
      return;
    case TaskField::kSettingsDeleteExpiredTaskAfter:
      settings.delete_expired_task_after = text();
      return;
    case TaskField::kSettingsStartWhenAvailable:
      settings.start_when_available = flag();
      return;
  }
}

}  // namespace

standin::DefinitionData LogonTaskShape(const std::wstring& app_path) {
  // A logon trigger and an exec action as the Task Scheduler makes them,
  // and on them, and everywhere else, what creation sets.
  standin::DefinitionData shape;
  shape.triggers = {standin::TriggerData{}};
  shape.actions = {standin::ActionData{}};
  for (size_t index = 0; index < kTaskFieldCount; ++index) {
    if (ShapeOf(FieldAt(index)).creation != Creation::kDefault) {
      StoreValue(shape, FieldAt(index), TargetValue(FieldAt(index), app_path));
    }
  }
  // The group goes in by its SID; the service reads it back by name.
  shape.principal.group_id = L"Users";
  return shape;
}

}  // namespace corvane::testing
