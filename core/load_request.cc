#include "core/load_request.h"

namespace corvane {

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
  if (free_module) {
    module_os::ReleaseModule(outcome.module);
    return;
  }
  ready_.notify_all();
}

std::optional<module_os::LoadOutcome> LoadRequest::Wait(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // wait_for measures on the steady clock, so a change of the wall clock
  // neither shortens nor stretches the limit.
  if (!ready_.wait_for(lock, limit, [this] { return outcome_.has_value(); })) {
    abandoned_ = true;
    return std::nullopt;
  }
  return outcome_;
}

}  // namespace corvane
