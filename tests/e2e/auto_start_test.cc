// Starting at logon through the real executable, with the Task Scheduler
// model registered as the system's Task Scheduler, whose store this test
// then reads.
#include <gtest/gtest.h>

#include <thread>

#include "standin/task_scheduler/task_store_file.h"
#include "standin/task_scheduler/testing/registered_server.h"
#include "tests/e2e/host_process.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;
using flutter::MethodAnswer;

constexpr wchar_t kTaskName[] = L"Corvane";

// The switch travels as the text "1" or "0", not as a boolean.
EncodableValue AutoStart(const char* enable, const std::string& app_path) {
  return ArgumentMap({{"enable", EncodableValue(enable)},
                      {"taskName", EncodableValue("Corvane")},
                      {"appPath", EncodableValue(app_path)}});
}

// The task as the store holds it, once `condition` holds for it.
std::optional<standin::DefinitionData> WaitForTask(const std::wstring& store,
                                                   const std::function<bool(const standin::DefinitionData&)>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kHostPatience;
  // Reads the store at least once, then every 50 ms until the deadline. A task that is missing and
  // one that does not meet the condition are treated alike: both are waited for, and both end as
  // nullopt.
  do {
    const auto tasks = standin::ReadTaskStore(store);
    const auto task = tasks.find(kTaskName);
    if (task != tasks.end() && condition(task->second)) {
      return task->second;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

TEST(HostAutoStartTest, TheLogonTaskFollowsTheChannelAndEveryInit) {
  // Declared before the host so that it is registered when the host starts and, as locals are
  // destroyed in reverse order, outlives it.
  const standin::RegisteredServer server;
  ASSERT_TRUE(server.registered());
  InstallFolder folder;
  auto host = HostProcess::Start(folder);
  ASSERT_TRUE(host);

  // Differs from the real install folder, so the later change of path can only come from "init".
  // Its spaces also show that the path is stored whole and unquoted, apart from the arguments.
  const std::string old_path = "C:\\Program Files\\Corvane 1.0\\corvane.exe";
  ASSERT_EQ(host->CallVpn("set_auto_start", AutoStart("1", old_path)).kind, MethodAnswer::Kind::kSuccess);
  EXPECT_EQ(host->CallVpn("is_auto_start_enabled", ArgumentMap({{"taskName", EncodableValue("Corvane")}})).value,
            EncodableValue(true));

  const auto created = WaitForTask(server.store(), [](const auto&) { return true; });
  ASSERT_TRUE(created.has_value());
  EXPECT_EQ(created->principal.run_level, TASK_RUNLEVEL_HIGHEST);
  EXPECT_EQ(created->principal.logon_type, TASK_LOGON_GROUP);
  // The size is asserted before the first element is read, here and for the actions.
  ASSERT_EQ(created->triggers.size(), 1u);
  EXPECT_EQ(created->triggers[0].type, TASK_TRIGGER_LOGON);
  ASSERT_EQ(created->actions.size(), 1u);
  EXPECT_EQ(created->actions[0].path, L"C:\\Program Files\\Corvane 1.0\\corvane.exe");
  EXPECT_EQ(created->actions[0].arguments, L"--tray");
  // PT0S is the Task Scheduler's notation for no time limit; with a limit, it would end an app
  // that keeps running after logon.
  EXPECT_EQ(created->settings.execution_time_limit, L"PT0S");
  // Otherwise a laptop running on battery would not start the app at logon.
  EXPECT_EQ(created->settings.disallow_start_if_on_batteries, VARIANT_FALSE);
  EXPECT_EQ(created->settings.start_when_available, VARIANT_TRUE);

  // "init" brings the enabled task to this installation's path, whatever
  // "init" itself answers (no core is loaded here).
  const std::string new_path = PathToUtf8(folder.executable());
  const auto init = host->CallVpn(
      "init", ArgumentMap({{"taskName", EncodableValue("Corvane")}, {"appPath", EncodableValue(new_path)}}));
  EXPECT_EQ(init.error_code, "symbol_not_found");
  // The task with the old path is already in the store, so waiting for mere existence would return
  // at once; the condition has to name the new path. The size test comes first to guard the index.
  const auto refreshed = WaitForTask(server.store(), [&folder](const standin::DefinitionData& task) {
    return task.actions.size() == 1 && task.actions[0].path == folder.executable().native();
  });
  ASSERT_TRUE(refreshed.has_value()) << "the task never got the new path";
  // The refresh must change the path without dropping the argument.
  EXPECT_EQ(refreshed->actions[0].arguments, L"--tray");

  // Switching off keeps the task, disabled.
  ASSERT_EQ(host->CallVpn("set_auto_start", AutoStart("0", new_path)).kind, MethodAnswer::Kind::kSuccess);
  EXPECT_EQ(host->CallVpn("is_auto_start_enabled", ArgumentMap({{"taskName", EncodableValue("Corvane")}})).value,
            EncodableValue(false));
  // A deleted task would never meet the condition, so this proves both that the task is still
  // there and that it is disabled.
  EXPECT_TRUE(WaitForTask(server.store(), [](const auto& task) { return task.settings.enabled == VARIANT_FALSE; }));
}

}  // namespace
}  // namespace corvane::testing
