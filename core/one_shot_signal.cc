/*
 * Implements a signal that stays raised, over a Windows event or over a flag with a condition
 * variable, so a wait that starts after Raise returns at once.
 */
#include "core/one_shot_signal.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#endif

namespace corvane {

#ifdef _WIN32
// TRUE asks for a manual-reset event: a successful wait does not clear it.
OneShotSignal::OneShotSignal() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

OneShotSignal::~OneShotSignal() = default;

void OneShotSignal::Raise() {
  if (event_) {
    SetEvent(event_.get());
  }
}

bool OneShotSignal::WaitFor(std::chrono::milliseconds limit) {
  if (!event_) {
    return false;
  }
  // Negative limits become 0, and long ones stop one below INFINITE, which would otherwise mean
  // waiting without end.
  const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(limit.count(), 0, INFINITE - 1);
  return WaitForSingleObject(event_.get(), static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}
#else
OneShotSignal::OneShotSignal() = default;

OneShotSignal::~OneShotSignal() = default;

void OneShotSignal::Raise() {
  {
    // Changing the flag under the mutex keeps a waiter from missing the notification between its
    // check and its sleep.
    std::lock_guard lock(mutex_);
    raised_ = true;
  }
  raised_changed_.notify_all();
}

bool OneShotSignal::WaitFor(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // wait_for measures on the steady clock, so a change of the wall clock
  // neither shortens nor stretches the limit.
  return raised_changed_.wait_for(lock, limit, [this] { return raised_; });
}
#endif

}  // namespace corvane
