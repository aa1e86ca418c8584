// Runs work on the engine's platform thread through that thread's Win32
// message loop: tasks posted from any thread wait in a queue, and a message
// to a message-only window of the engine has the loop run them, one at a
// time, in the order they were posted.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_PLATFORM_TASK_RUNNER_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_PLATFORM_TASK_RUNNER_H_

#include <windows.h>

#include <functional>
#include <memory>

#include "engine/windows/window_class.h"

namespace flutter {

class PlatformTaskRunner {
 public:
  using Task = std::function<void()>;

  // The calling thread becomes the platform thread. Null when the window
  // cannot be made.
  static std::unique_ptr<PlatformTaskRunner> Create();

  // On the platform thread, also from inside a task. Tasks not run yet are
  // destroyed without running; a task running now finishes.
  ~PlatformTaskRunner();

  PlatformTaskRunner(const PlatformTaskRunner&) = delete;
  PlatformTaskRunner& operator=(const PlatformTaskRunner&) = delete;

  // Any thread, while this object lives.
  void Post(Task task);

 private:
  class Queue;
  // Lets only Create construct, while make_unique may call the constructor.
  struct CreationKey {
    explicit CreationKey() = default;
  };

 public:
  explicit PlatformTaskRunner(CreationKey key);

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  ScopedWindowClass window_class_;
  // Shared with a drain in progress, which may outlive this object when a
  // task destroys the engine.
  std::shared_ptr<Queue> queue_;
  HWND window_ = nullptr;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_PLATFORM_TASK_RUNNER_H_
