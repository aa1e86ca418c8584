// A client that opens a short apartment for every operation, as the
// channel's workers do, makes COM free the in-process server together with
// each apartment, so one load and unload of the server is paid on every
// operation. The server carries its own static copy of MinGW's runtime,
// which keeps a thread-local storage slot (and some memory) each time it is
// freed; the slots run out after about a thousand, and the runtime then
// aborts the client.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "standin/task_scheduler/testing/registered_server.h"
#include "standin/task_scheduler/tests/task_scheduler_client.h"

namespace corvane::standin {
namespace {

// The lowest slot nobody holds: it rises by one with every slot kept.
DWORD LowestFreeThreadLocalSlot() {
  const DWORD slot = TlsAlloc();
  if (slot != TLS_OUT_OF_INDEXES) {
    TlsFree(slot);
  }
  return slot;
}

// What a worker asking whether a task is enabled does.
void QueryOnFreshWorker() {
  std::thread([] {
    const ClientApartment apartment;
    IsEnabled(OpenRootFolder().Get(), L"Corvane Tray");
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
}  // namespace corvane::standin
