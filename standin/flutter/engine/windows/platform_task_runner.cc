#include "engine/windows/platform_task_runner.h"

#include <deque>
#include <mutex>
#include <utility>

namespace flutter {
namespace {

constexpr wchar_t kWindowClassName[] = L"CorvaneStandinFlutterTaskRunner";
constexpr UINT kRunTasksMessage = WM_APP + 1;

}  // namespace

class PlatformTaskRunner::Queue : public std::enable_shared_from_this<Queue> {
 public:
  explicit Queue(HWND window) : window_(window) {}

  void Post(Task task) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) {
        return;  // destroyed below, outside the lock
      }
      tasks_.push_back(std::move(task));
      if (wake_posted_) {
        return;
      }
      wake_posted_ = true;
    }
    PostMessageW(window_, kRunTasksMessage, 0, 0);
  }

  // Runs the tasks queued so far; later ones wait for the next wake, so
  // that window messages are not starved. A drain that a task starts by
  // pumping messages does nothing: the tasks stay one at a time and in
  // order, and the outer drain wakes the loop again for what is left.
  void Drain() {
    if (draining_) {
      return;
    }
    const std::shared_ptr<Queue> keep_alive = shared_from_this();
    draining_ = true;
    std::deque<Task> batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      batch.swap(tasks_);
      wake_posted_ = false;
    }
    while (!batch.empty()) {
      const Task task = std::move(batch.front());
      batch.pop_front();
      task();
      if (Stopped()) {
        break;  // the engine is gone; the rest of the batch is dropped
      }
    }
    draining_ = false;
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!stopped_ && !tasks_.empty()) {
        wake = wake_posted_ = true;
      }
    }
    if (wake) {
      PostMessageW(window_, kRunTasksMessage, 0, 0);
    }
  }

  // Refuses further tasks and hands back those still queued.
  std::deque<Task> Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    return std::exchange(tasks_, {});
  }

 private:
  bool Stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
  }

  const HWND window_;
  std::mutex mutex_;
  std::deque<Task> tasks_;
  bool wake_posted_ = false;
  bool stopped_ = false;
  // Platform thread only.
  bool draining_ = false;
};

PlatformTaskRunner::PlatformTaskRunner(CreationKey /*key*/)
    : window_class_(kWindowClassName, &WindowProcedure) {}

std::unique_ptr<PlatformTaskRunner> PlatformTaskRunner::Create() {
  auto runner = std::make_unique<PlatformTaskRunner>(CreationKey());
  if (!runner->window_class_.registered()) {
    return nullptr;
  }
  runner->window_ = CreateWindowExW(0, kWindowClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    EngineModule(), nullptr);
  if (runner->window_ == nullptr) {
    return nullptr;
  }
  runner->queue_ = std::make_shared<Queue>(runner->window_);
  SetWindowLongPtrW(runner->window_, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(runner->queue_.get()));
  return runner;
}

PlatformTaskRunner::~PlatformTaskRunner() {
  if (window_ == nullptr) {
    return;
  }
  // The window goes first, so that no wake reaches a queue on its way out;
  // the dropped tasks are destroyed last, since their destructors may run
  // code of whoever posted them.
  std::deque<Task> dropped = queue_->Stop();
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  dropped.clear();
}

void PlatformTaskRunner::Post(Task task) {
  queue_->Post(std::move(task));
}

LRESULT CALLBACK PlatformTaskRunner::WindowProcedure(HWND window,
                                                     UINT message,
                                                     WPARAM wparam,
                                                     LPARAM lparam) {
  if (message == kRunTasksMessage) {
    if (auto* queue = reinterpret_cast<Queue*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      queue->Drain();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace flutter
