// The parts that meet Windows directly: the apartment scope, the account
// lookup, and the store the Task Scheduler model keeps on disk.
#include <gtest/gtest.h>

#include <objbase.h>

#include <filesystem>
#include <string>
#include <thread>

#include "autostart/auto_start_task.h"
#include "base/com_apartment_scope.h"
#include "standin/task_scheduler/task_store_file.h"
#include "tests/autostart/task_scheduler_model_test.h"

namespace corvane::testing {
namespace {

TEST(ComApartmentScopeTest, MakesTheThreadSingleThreadedForItsLifetime) {
  std::thread([] {
    {
      const ComApartmentScope apartment;
      EXPECT_TRUE(apartment.initialized());
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    }
    // Left again: the thread may now join the multithreaded apartment.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(joined, S_OK);
    if (SUCCEEDED(joined)) {
      CoUninitialize();
    }
  }).join();
}

TEST(ComApartmentScopeTest, LeavesAnotherApartmentAsItFoundIt) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
      const ComApartmentScope apartment;
      EXPECT_FALSE(apartment.initialized());
    }
    // Still in the multithreaded apartment: joining again only counts up.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
  }).join();
}

TEST(ResolveGroupNameTest, GivesTheAccountNameWithoutDomainOrLeavesTheNameAlone) {
  std::wstring users = L"unchanged";
  AutoStartTask::ResolveGroupName(L"S-1-5-32-545", users);
  EXPECT_EQ(users, L"Users");

  std::wstring malformed = L"unchanged";
  AutoStartTask::ResolveGroupName(L"not a SID", malformed);
  EXPECT_EQ(malformed, L"unchanged");
}

TEST(TaskStoreFileTest, ReadsBackWhatItWrote) {
  standin::DefinitionData task = LogonTaskShape(L"C:\\Tray\\line\nbreak\\and \u00e9\\app.exe");
  standin::TriggerData time;
  time.type = TASK_TRIGGER_TIME;
  time.start_boundary = L"2024-01-01T08:00:00";
  task.triggers.push_back(time);
  task.settings.enabled = VARIANT_FALSE;
  const standin::TaskTable tasks = {{L"Corvane \\ Tray", task},
                                    {L"Other", standin::DefinitionData{}}};
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("corvane-store-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);

  ASSERT_TRUE(standin::WriteTaskStore(folder.wstring(), tasks));
  EXPECT_EQ(standin::ReadTaskStore(folder.wstring()), tasks);

  std::filesystem::remove_all(folder);
  EXPECT_TRUE(standin::ReadTaskStore(folder.wstring()).empty());
}

}  // namespace
}  // namespace corvane::testing
