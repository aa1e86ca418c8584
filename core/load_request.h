// The hand-over between a load's waiting thread and its loading thread. The
// loading thread may finish after the waiter gave up; then it, not the
// waiter, frees the module, and the decision is taken under one lock so a
// late module can be neither kept nor leaked by both.
//
// On Windows the waiter sleeps on an event of the system's own. The loading
// thread holds the system's loader lock for as long as the library's start-up
// code runs, and the C++ runtime's timed condition wait of MinGW needs that
// lock the first time a thread uses it: a waiter would then not wake at its
// limit but only when the load is over.
#ifndef CORVANE_CORE_LOAD_REQUEST_H_
#define CORVANE_CORE_LOAD_REQUEST_H_

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "core/module_os.h"

namespace corvane {

class LoadRequest {
 public:
  explicit LoadRequest(module_os::NativeString path);
  ~LoadRequest();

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
  std::mutex mutex_;
#ifdef _WIN32
  void* ready_event_;  // HANDLE; closed by the destructor
#else
  std::condition_variable ready_;
#endif
  std::optional<module_os::LoadOutcome> outcome_;
  bool abandoned_ = false;
};

}  // namespace corvane

#endif  // CORVANE_CORE_LOAD_REQUEST_H_
