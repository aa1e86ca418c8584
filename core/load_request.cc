#include "core/load_request.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvane {

#ifdef _WIN32
LoadRequest::LoadRequest(module_os::NativeString path)
    : path_(std::move(path)), ready_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

LoadRequest::~LoadRequest() {
  if (ready_event_ != nullptr) {
    CloseHandle(ready_event_);
  }
}
#else
LoadRequest::LoadRequest(module_os::NativeString path) : path_(std::move(path)) {}

LoadRequest::~LoadRequest() = default;
#endif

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
#ifdef _WIN32
  SetEvent(ready_event_);
#else
  ready_.notify_all();
#endif
}

std::optional<module_os::LoadOutcome> LoadRequest::Wait(std::chrono::milliseconds limit) {
#ifdef _WIN32
  // Without its event the request cannot be waited for in time: it counts as
  // timed out at once, and a module that still arrives is freed.
  if (ready_event_ != nullptr) {
    const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, INFINITE - 1);
    WaitForSingleObject(ready_event_, static_cast<DWORD>(milliseconds));
  }
  std::lock_guard lock(mutex_);
  if (!outcome_) {
    abandoned_ = true;
    return std::nullopt;
  }
  return outcome_;
#else
  std::unique_lock lock(mutex_);
  // wait_for measures on the steady clock, so a change of the wall clock
  // neither shortens nor stretches the limit.
  if (!ready_.wait_for(lock, limit, [this] { return outcome_.has_value(); })) {
    abandoned_ = true;
    return std::nullopt;
  }
  return outcome_;
#endif
}

}  // namespace corvane
