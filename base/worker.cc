/*
 * Moves the work to the heap and passes its address to the chosen thread start; RunWork on the new
 * thread takes ownership back and destroys it after running.
 */
#include "base/worker.h"

#include <memory>
#include <utility>

#include "base/thread_start.h"

namespace corvane {
namespace {

void RunWork(void* argument) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(argument));
  (*work)();
}

}  // namespace

bool StartDetachedThread(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  if (!ChosenThreadStart()(&RunWork, owned.get())) {
    return false;
  }
  owned.release();  // the thread owns it now
  return true;
}

}  // namespace corvane
