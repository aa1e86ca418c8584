// Each operation opens a single-threaded COM apartment of its own around
// its work, whatever thread runs it, and leaves it again: the channel's
// workers start in no apartment.
#include <gtest/gtest.h>

#include <objbase.h>

#include <functional>
#include <memory>
#include <thread>

#include "autostart/auto_start_task.h"
#include "tests/autostart/task_scheduler_fixture.h"

namespace corvane::testing {
namespace {

using AutoStartApartmentTest = TaskSchedulerModelTest;

TEST_F(AutoStartApartmentTest, EachOperationRunsInASingleThreadedApartmentOfItsOwn) {
  const ArgumentMap on =
      Arguments({{"enable", "1"}, {"taskName", kTaskNameUtf8}, {"appPath", kAppPathUtf8}});
  const auto record = std::make_shared<ReplyRecord>();
  const struct {
    const char* name;
    std::function<void()> run;
  } operations[] = {
      {"SetAutoStart",
       [&] { AutoStartTask::SetAutoStart(on, std::make_shared<RecordingResult>(record)); }},
      {"QueryEnabled", [] { AutoStartTask::QueryEnabled(kTaskName); }},
      {"RefreshOnInit", [&] { AutoStartTask::RefreshOnInit(on); }},
  };
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.name);
    ResetModel();
    // An enabled task for an older path: switching on and the refresh each
    // connect twice, once to look and once to correct.
    StoreTask(LogonTaskShape(kOldAppPath), true);

    std::thread([&] {
      operation.run();
      // Left again: the thread may now join the multithreaded apartment.
      const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      EXPECT_EQ(joined, S_OK);
      if (SUCCEEDED(joined)) {
        CoUninitialize();
      }
    }).join();

    const auto apartments = model().ServiceApartments();
    EXPECT_FALSE(apartments.empty());
    for (const auto& apartment : apartments) {
      EXPECT_TRUE(apartment == APTTYPE_STA || apartment == APTTYPE_MAINSTA)
          << "a task service was asked for "
          << (apartment ? "in an apartment of another kind" : "outside any apartment");
    }
  }
}

}  // namespace
}  // namespace corvane::testing
