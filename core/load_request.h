// The hand-over between a load's waiting thread and its loading thread. The
// loading thread may finish after the waiter gave up; then it, not the
// waiter, frees the module, and the decision is taken under one lock so a
// late module can be neither kept nor leaked by both.
#ifndef CORVANE_CORE_LOAD_REQUEST_H_
#define CORVANE_CORE_LOAD_REQUEST_H_

#include <chrono>
#include <mutex>
#include <optional>

#include "core/module_os.h"
#include "core/one_shot_signal.h"

namespace corvane {

class LoadRequest {
 public:
  explicit LoadRequest(module_os::NativeString path);

  LoadRequest(const LoadRequest&) = delete;
  LoadRequest& operator=(const LoadRequest&) = delete;

  const module_os::NativeString& path() const { return path_; }

  // Loading thread: loads the library and hands the outcome over, or frees
  // the module when the waiter has already given up.
  void Run();

  // Waiting thread: the outcome, or nothing when `limit` ran out first; in
  // that case the request is abandoned.
  std::optional<module_os::LoadOutcome> Wait(std::chrono::milliseconds limit);

 private:
  const module_os::NativeString path_;
  OneShotSignal ready_;
  std::mutex mutex_;
  std::optional<module_os::LoadOutcome> outcome_;
  bool abandoned_ = false;
};

}  // namespace corvane

#endif  // CORVANE_CORE_LOAD_REQUEST_H_
