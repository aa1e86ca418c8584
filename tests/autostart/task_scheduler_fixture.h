// A fixture whose operations reach a fresh Task Scheduler model through both
// seams (task service and account lookup; the executable links
// corvane_task_scheduler_seams), and which proves after every test that the
// operations released every COM reference they took.
#ifndef CORVANE_TESTS_AUTOSTART_TASK_SCHEDULER_FIXTURE_H_
#define CORVANE_TESTS_AUTOSTART_TASK_SCHEDULER_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/com_apartment_scope.h"
#include "channel/channel_arguments.h"
#include "standin/task_scheduler/task_scheduler_model.h"
#include "tests/autostart/logon_task_shape_data.h"
#include "tests/support/recording_result.h"

namespace corvane::standin {
// Failing comparisons show the definitions line by line.
void PrintTo(const DefinitionData& definition, std::ostream* out);
}  // namespace corvane::standin

namespace corvane::testing {

inline constexpr wchar_t kTaskName[] = L"Corvane Tray";
inline constexpr char kTaskNameUtf8[] = "Corvane Tray";
inline constexpr char kAppPathUtf8[] = "C:\\Program Files\\Corvane\\corvane.exe";
inline constexpr wchar_t kOldAppPath[] = L"C:\\Corvane-1.0\\corvane.exe";

// An argument map of string values; a null value leaves the key out.
ArgumentMap Arguments(std::initializer_list<std::pair<const char*, const char*>> entries);

class TaskSchedulerModelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  standin::TaskSchedulerModel& model() { return *model_; }
  // A new model in place of the current one, for the next case of a table;
  // the current one must have no references left.
  void ResetModel();
  void ExpectAllReleased();

  void StoreTask(const standin::DefinitionData& definition, bool enabled = true);
  std::optional<standin::DefinitionData> StoredTask();

  // Runs SetAutoStart and returns its answers.
  std::vector<Answer> SetAutoStart(const ArgumentMap& arguments);

 private:
  std::shared_ptr<standin::TaskSchedulerModel> model_;
  ComApartmentScope apartment_;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_AUTOSTART_TASK_SCHEDULER_FIXTURE_H_
