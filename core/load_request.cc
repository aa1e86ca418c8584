/*
 * Runs a module load on one thread while another waits for a limited time, with one mutex deciding
 * who owns the result.
 */
#include "core/load_request.h"

namespace corvane {

LoadRequest::LoadRequest(module_os::NativeString path) : path_(std::move(path)) {}

void LoadRequest::Run() {
  const module_os::LoadOutcome outcome = module_os::LoadModule(path_);
  bool free_module = false;
  {
    std::lock_guard lock(mutex_);
    if (abandoned_) {
      free_module = outcome.module != nullptr;
    } else {
      outcome_ = outcome;
    }
  }
  // Freeing happens after the lock is released, because the library's clean-up code may run for
  // long.
  if (free_module) {
    module_os::ReleaseModule(outcome.module);
    return;
  }
  ready_.Raise();
}

std::optional<module_os::LoadOutcome> LoadRequest::Wait(std::chrono::milliseconds limit) {
  // The signal's answer is not used: an outcome stored just after the limit, but before this lock,
  // is still returned.
  ready_.WaitFor(limit);
  std::lock_guard lock(mutex_);
  if (!outcome_) {
    abandoned_ = true;
    return std::nullopt;
  }
  return outcome_;
}

}  // namespace corvane
