// Workers open a short apartment for every Task Scheduler operation, and COM
// frees an in-process server together with the last apartment that used it.
// Whatever one load and unload of the server costs the process is therefore
// paid again on every call. The stand-in server carries its own static copy of
// MinGW's runtime, which keeps a thread-local storage slot (and some memory)
// each time it is freed; the slots run out after about a thousand, and the
// runtime then aborts the host.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "autostart/auto_start_task.h"
#include "base/com_apartment_scope.h"
#include "tests/autostart/registered_server.h"

namespace corvane::testing {
namespace {

// The lowest slot nobody holds: it rises by one with every slot kept.
DWORD LowestFreeThreadLocalSlot() {
  const DWORD slot = TlsAlloc();
  if (slot != TLS_OUT_OF_INDEXES) {
    TlsFree(slot);
  }
  return slot;
}

// What a worker of "is_auto_start_enabled" or of "init" does.
void QueryOnFreshWorker() {
  std::thread([] {
    const ComApartmentScope apartment;
    AutoStartTask::QueryEnabled(L"Corvane Tray");
  }).join();
}

TEST(TaskSchedulerServerLifetimeTest, OperationsInShortApartmentsKeepNoThreadLocalSlots) {
  const RegisteredServer server;
  ASSERT_TRUE(server.registered());
  // What the first load takes once may stay for the process's lifetime.
  QueryOnFreshWorker();
  const DWORD before = LowestFreeThreadLocalSlot();
  ASSERT_NE(before, TLS_OUT_OF_INDEXES);
  constexpr int kOperations = 40;
  for (int i = 0; i < kOperations; ++i) {
    QueryOnFreshWorker();
  }
  EXPECT_LT(LowestFreeThreadLocalSlot(), before + kOperations / 4)
      << "each load and unload of the Task Scheduler server keeps a slot";
}

}  // namespace
}  // namespace corvane::testing
