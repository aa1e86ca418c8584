// The model's count of live COM references, which every test over the
// model relies on to prove that the operations released what they took:
// a reference kept one too many must show.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "base/com_string.h"
#include "tests/autostart/task_scheduler_fixture.h"

namespace corvane::testing {
namespace {

using LiveReferencesTest = TaskSchedulerModelTest;

TEST_F(LiveReferencesTest, AReferenceKeptTooManyIsReported) {
  ITaskService* service = nullptr;
  ASSERT_EQ(model().CreateService(&service), S_OK);
  ASSERT_NE(service, nullptr);
  VARIANT empty{};
  VariantInit(&empty);
  ASSERT_EQ(service->Connect(empty, empty, empty, empty), S_OK);
  ITaskFolder* folder = nullptr;
  const ComString root(L"\\");
  ASSERT_EQ(service->GetFolder(root.get(), &folder), S_OK);
  // The code that took the folder gives back its own reference, but an
  // extra one stays.
  folder->AddRef();
  folder->Release();
  service->Release();
  EXPECT_GT(model().LiveReferences(), 0);
  EXPECT_NONFATAL_FAILURE(ExpectAllReleased(), "COM references left unreleased");

  folder->Release();
  EXPECT_EQ(model().LiveReferences(), 0);
}

}  // namespace
}  // namespace corvane::testing
