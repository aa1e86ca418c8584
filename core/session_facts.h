// The process-wide facts behind CoreSession. Only this folder includes it,
// and the tests' reset of the process-wide state.
#ifndef CORVANE_CORE_SESSION_FACTS_H_
#define CORVANE_CORE_SESSION_FACTS_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/core_session.h"

namespace corvane {

// A lock whose waiter may give up at a deadline, over the standard mutex and
// condition variable, which both sanitizers follow.
class SwitchOnGate {
 public:
  void lock() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !held_; });
    held_ = true;
  }
  bool try_lock_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_until(lock, deadline, [this] { return !held_; })) {
      return false;
    }
    held_ = true;
    return true;
  }
  void unlock() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
};

struct SessionFacts {
  std::atomic<bool> initialized{false};
  std::atomic<int32_t> tunnel_state{static_cast<int32_t>(TunnelState::kOff)};
  std::atomic<bool> proxy_mode{false};
  // Nanoseconds of the steady clock; 0 when no switch-on has to wait.
  std::atomic<int64_t> earliest_switch_on{0};
  // Accepted calls whose workers have not finished: their checks alone see
  // only what finished workers stored.
  std::atomic<bool> init_running{false};
  std::atomic<bool> switch_on_running{false};
  // Taken by the one switch-off that may call the core; the state says "on"
  // until that call has returned, so the state alone would let a double
  // click through, and a late switch-off overwrite what a following
  // switch-on stored.
  std::atomic<bool> switch_off_running{false};
  // Held by a switch-on from its last look at the end of the process through
  // its call into the core and the state it stores, and by the last unload
  // while it reads the state: a switch-on either finishes before the unload
  // switches off or never reaches the core.
  SwitchOnGate switch_on_gate;
};

SessionFacts& TheSessionFacts();

}  // namespace corvane

#endif  // CORVANE_CORE_SESSION_FACTS_H_
