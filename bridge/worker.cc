#include "bridge/worker.h"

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

}  // namespace

bool StartDetachedThread(std::function<void()> work) {
  if (ShouldFailForTesting()) {
    return false;
  }
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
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
