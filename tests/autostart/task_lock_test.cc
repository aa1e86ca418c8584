// Changes to the task are serialised: the update that an "init" refresh
// makes waits for a set_auto_start that holds the lock, while queries never
// wait.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "autostart/auto_start_task.h"
#include "tests/autostart/task_scheduler_fixture.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;
using standin::ModelCall;

using TaskLockTest = TaskSchedulerModelTest;

constexpr wchar_t kSetPath[] = L"C:\\Corvane-2.0\\corvane.exe";
constexpr char kSetPathUtf8[] = "C:\\Corvane-2.0\\corvane.exe";

TEST_F(TaskLockTest, RefreshWaitsForTheSetThatHoldsTheLock) {
  StoreTask(LogonTaskShape(kOldAppPath), true);
  // The set stops inside its registration, holding the lock.
  model().Block(ModelCall::kRegisterTaskDefinition);
  const auto reply = std::make_shared<ReplyRecord>();
  std::thread set([reply] {
    AutoStartTask::SetAutoStart(
        Arguments({{"enable", "1"}, {"taskName", kTaskNameUtf8}, {"appPath", kSetPathUtf8}}),
        std::make_shared<RecordingResult>(reply));
  });
  ASSERT_TRUE(model().WaitForCalls(ModelCall::kRegisterTaskDefinition, 1, 30s));

  // A query goes through meanwhile.
  EXPECT_TRUE(AutoStartTask::QueryEnabled(kTaskName));

  const int queries = model().Calls(ModelCall::kGetEnabled);
  std::thread refresh([] {
    AutoStartTask::RefreshOnInit(
        Arguments({{"taskName", kTaskNameUtf8}, {"appPath", kAppPathUtf8}}));
  });
  // The refresh's own query runs outside the lock...
  ASSERT_TRUE(model().WaitForCalls(ModelCall::kGetEnabled, queries + 1, 30s));
  // ...but its update does not start while the set holds the lock. (Only a
  // broken lock could make this wait succeed.)
  const int connections = model().Calls(ModelCall::kCreateInstance);
  EXPECT_FALSE(model().WaitForCalls(ModelCall::kCreateInstance, connections + 1, 500ms));

  model().Unblock(ModelCall::kRegisterTaskDefinition);
  set.join();
  refresh.join();

  ASSERT_EQ(reply->answers().size(), 1u);
  EXPECT_EQ(reply->answers()[0].kind, Answer::Kind::kSuccess);
  const auto registrations = model().Registrations();
  ASSERT_EQ(registrations.size(), 2u);
  EXPECT_EQ(registrations[0].definition.actions.at(0).path, kSetPath);
  EXPECT_EQ(registrations[1].definition.actions.at(0).path, kAppPath);
  EXPECT_EQ(StoredTask(), LogonTaskShape(kAppPath));
}

}  // namespace
}  // namespace corvane::testing
