// A flag that one thread raises once and another waits for within a limit.
//
// On Windows it is an event of the system's own. A thread that loads or frees
// a library holds the system's loader lock for as long as the library's
// start-up or clean-up code runs, and the C++ runtime's timed condition wait
// of MinGW needs that lock the first time a thread uses it: a waiter would
// then not wake at its limit but only when the loader is done.
#ifndef CORVANE_CORE_ONE_SHOT_SIGNAL_H_
#define CORVANE_CORE_ONE_SHOT_SIGNAL_H_

#include <chrono>

#ifdef _WIN32
#include "base/unique_handle.h"
#else
#include <condition_variable>
#include <mutex>
#endif

namespace corvane {

class OneShotSignal {
 public:
  OneShotSignal();
  ~OneShotSignal();

  OneShotSignal(const OneShotSignal&) = delete;
  OneShotSignal& operator=(const OneShotSignal&) = delete;

  void Raise();

  // True once raised; false when `limit` ran out first. Without its system
  // event the signal cannot be waited for in time and reads as not raised.
  bool WaitFor(std::chrono::milliseconds limit);

 private:
#ifdef _WIN32
  const UniqueHandle event_;
#else
  std::mutex mutex_;
  std::condition_variable raised_changed_;
  bool raised_ = false;
#endif
};

}  // namespace corvane

#endif  // CORVANE_CORE_ONE_SHOT_SIGNAL_H_
