#include "tests/autostart/task_scheduler_model_test.h"

#include "autostart/auto_start_task.h"
#include "autostart/group_name_lookup.h"
#include "autostart/task_service_factory.h"
#include "standin/task_scheduler/task_store_file.h"

namespace corvane::standin {

void PrintTo(const DefinitionData& definition, std::ostream* out) {
  *out << "\n" << DescribeDefinition(definition);
}

}  // namespace corvane::standin

namespace corvane::testing {
namespace {

// The seams take plain functions; they reach the fixture's model here.
standin::TaskSchedulerModel* active_model = nullptr;

HRESULT CreateModelService(ITaskService** service) { return active_model->CreateService(service); }

BOOL WINAPI LookupInModel(LPCWSTR, PSID sid, LPWSTR name, LPDWORD name_size, LPWSTR domain,
                          LPDWORD domain_size, PSID_NAME_USE use) {
  return active_model->LookupAccountSid(sid, name, name_size, domain, domain_size, use);
}

}  // namespace

standin::DefinitionData LogonTaskShape(const std::wstring& app_path) {
  standin::DefinitionData shape;
  shape.principal.run_level = TASK_RUNLEVEL_HIGHEST;
  shape.principal.group_id = L"Users";
  shape.principal.logon_type = TASK_LOGON_GROUP;
  shape.triggers = {standin::TriggerData{}};
  standin::ActionData action;
  action.path = app_path;
  action.arguments = L"--tray";
  shape.actions = {action};
  shape.settings.start_when_available = VARIANT_TRUE;
  shape.settings.disallow_start_if_on_batteries = VARIANT_FALSE;
  shape.settings.execution_time_limit = L"PT0S";
  return shape;
}

ArgumentMap Arguments(std::initializer_list<std::pair<const char*, const char*>> entries) {
  ArgumentMap arguments;
  for (const auto& [key, value] : entries) {
    if (value != nullptr) {
      arguments[flutter::EncodableValue(key)] = flutter::EncodableValue(value);
    }
  }
  return arguments;
}

void TaskSchedulerModelTest::SetUp() {
  model_ = standin::TaskSchedulerModel::Create();
  active_model = model_.get();
  ReplaceTaskServiceFactory(&CreateModelService);
  ReplaceAccountSidLookup(&LookupInModel);
}

void TaskSchedulerModelTest::TearDown() {
  ExpectAllReleased();
  ReplaceTaskServiceFactory(nullptr);
  ReplaceAccountSidLookup(nullptr);
  active_model = nullptr;
}

void TaskSchedulerModelTest::ResetModel() {
  ExpectAllReleased();
  model_ = standin::TaskSchedulerModel::Create();
  active_model = model_.get();
}

void TaskSchedulerModelTest::ExpectAllReleased() {
  EXPECT_EQ(model_->LiveReferences(), 0) << "COM references left unreleased";
}

void TaskSchedulerModelTest::StoreTask(const standin::DefinitionData& definition, bool enabled) {
  standin::DefinitionData stored = definition;
  stored.settings.enabled = enabled ? VARIANT_TRUE : VARIANT_FALSE;
  model_->StoreTask(kTaskName, stored);
}

std::optional<standin::DefinitionData> TaskSchedulerModelTest::StoredTask() {
  return model_->FindTask(kTaskName);
}

std::vector<RecordedAnswer> TaskSchedulerModelTest::SetAutoStart(const ArgumentMap& arguments) {
  const auto result = std::make_shared<RecordingMethodResult>();
  AutoStartTask::SetAutoStart(arguments, result);
  ExpectAllReleased();
  return result->answers();
}

}  // namespace corvane::testing
