#include "bridge/worker.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "bridge/no_destructor.h"

namespace corvane {
namespace {

struct StartFaults {
  std::mutex mutex;
  int succeed_first = 0;
  int then_fail = 0;
};

StartFaults& Faults() {
  static NoDestructor<StartFaults> faults;
  return faults.get();
}

bool ShouldFailForTesting() {
  auto& faults = Faults();
  std::lock_guard lock(faults.mutex);
  if (faults.then_fail == 0) {
    return false;
  }
  if (faults.succeed_first > 0) {
    --faults.succeed_first;
    return false;
  }
  --faults.then_fail;
  return true;
}

#ifdef _WIN32
DWORD WINAPI RunWork(void* parameter) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}
#endif

}  // namespace

bool StartDetachedThread(std::function<void()> work) {
  if (ShouldFailForTesting()) {
    return false;
  }
#ifdef _WIN32
  // The system's own threads: MinGW's std::thread goes through a pthread
  // emulation that, starting and detaching many short threads under load,
  // was seen to lose one now and then, never running it.
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  const HANDLE thread = CreateThread(nullptr, 0, RunWork, owned.get(), 0, nullptr);
  if (thread == nullptr) {
    return false;
  }
  owned.release();  // the thread owns it now
  CloseHandle(thread);
  return true;
#else
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
#endif
}

bool StartWorker(const SharedReply& reply, std::function<void()> work) {
  if (StartDetachedThread(std::move(work))) {
    return true;
  }
  reply->Error(kWorkerStartFailed, kWorkerStartFailedMessage);
  return false;
}

void FailThreadStartsForTesting(int count, int after) {
  auto& faults = Faults();
  std::lock_guard lock(faults.mutex);
  faults.succeed_first = after;
  faults.then_fail = count;
}

}  // namespace corvane
