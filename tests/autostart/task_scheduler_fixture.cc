#include "tests/autostart/task_scheduler_fixture.h"

#include "autostart/auto_start_task.h"
#include "standin/task_scheduler/task_store_file.h"
#include "tests/support/task_scheduler_seams.h"

namespace corvane::standin {

void PrintTo(const DefinitionData& definition, std::ostream* out) {
  *out << "\n" << DescribeDefinition(definition);
}

}  // namespace corvane::standin

namespace corvane::testing {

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
  UseTaskSchedulerModel(model_);
}

void TaskSchedulerModelTest::TearDown() {
  ExpectAllReleased();
  UseTaskSchedulerModel(nullptr);
}

void TaskSchedulerModelTest::ResetModel() {
  ExpectAllReleased();
  model_ = standin::TaskSchedulerModel::Create();
  UseTaskSchedulerModel(model_);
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

std::vector<Answer> TaskSchedulerModelTest::SetAutoStart(const ArgumentMap& arguments) {
  const auto record = std::make_shared<ReplyRecord>();
  AutoStartTask::SetAutoStart(arguments, std::make_shared<RecordingResult>(record));
  ExpectAllReleased();
  return record->answers();
}

}  // namespace corvane::testing
