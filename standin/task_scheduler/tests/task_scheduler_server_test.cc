// The Task Scheduler model as the registered in-process server for
// CLSID_TaskScheduler: what a client does through plain CoCreateInstance
// lands in the store folder, where another process can read it, and the
// server holds nothing once the client has let go.
#include <gtest/gtest.h>

#include <string>

#include "standin/task_scheduler/task_store_file.h"
#include "standin/task_scheduler/testing/registered_server.h"
#include "standin/task_scheduler/tests/task_scheduler_client.h"

namespace corvane::standin {
namespace {

constexpr wchar_t kTaskName[] = L"Corvane Tray";
constexpr wchar_t kAppPath[] = L"C:\\Program Files\\Corvane\\corvane.exe";

TEST(TaskSchedulerServerTest, TasksRoundTripThroughTheStoreFolder) {
  const RegisteredServer server;
  ASSERT_TRUE(server.registered());
  const ClientApartment apartment;
  {
    const auto folder = OpenRootFolder();
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(RegisterTrayTask(folder.Get(), kTaskName, kAppPath), S_OK);
    EXPECT_TRUE(IsEnabled(folder.Get(), kTaskName));
    EXPECT_EQ(ReadExecPath(folder.Get(), kTaskName), kAppPath);
  }
  EXPECT_TRUE(RegisteredServer::HoldsNoReferences());

  // What another process would find in the folder.
  const TaskTable stored = ReadTaskStore(server.store());
  ASSERT_EQ(stored.count(kTaskName), 1u);
  const DefinitionData& task = stored.at(kTaskName);
  EXPECT_EQ(task.principal.run_level, TASK_RUNLEVEL_HIGHEST);
  EXPECT_EQ(task.principal.group_id, L"Users");
  ASSERT_EQ(task.triggers.size(), 1u);
  EXPECT_EQ(task.triggers[0].type, TASK_TRIGGER_LOGON);
  ASSERT_EQ(task.actions.size(), 1u);
  EXPECT_EQ(task.actions[0].path, kAppPath);
  EXPECT_EQ(task.actions[0].arguments, L"--tray");
  EXPECT_EQ(task.settings.enabled, VARIANT_TRUE);

  // Switching off reaches the folder too.
  {
    const auto folder = OpenRootFolder();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(SetEnabled(folder.Get(), kTaskName, false), S_OK);
    EXPECT_FALSE(IsEnabled(folder.Get(), kTaskName));
  }
  EXPECT_EQ(ReadTaskStore(server.store()).at(kTaskName).settings.enabled, VARIANT_FALSE);
  EXPECT_TRUE(RegisteredServer::HoldsNoReferences());
}

}  // namespace
}  // namespace corvane::standin
