#include "runner/answering_wait.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "base/unique_handle.h"
#include "base/worker.h"

namespace corvane {

void RunAnsweringSentMessages(std::function<void()> work, std::chrono::milliseconds limit) {
  // The worker owns its share of the event: it may outlive this wait.
  auto done = std::make_shared<UniqueHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!*done) {
    work();
    return;
  }
  const HANDLE event = done->get();
  auto shared_work = std::make_shared<std::function<void()>>(std::move(work));
  if (!StartDetachedThread([done, shared_work] {
        (*shared_work)();
        SetEvent(done->get());
      })) {
    (*shared_work)();
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INFINITE - 1);
    // Wakes for a message sent since the last look; PeekMessageW hands
    // every sent one to its window and removes nothing that was posted.
    if (MsgWaitForMultipleObjects(1, &event, FALSE, static_cast<DWORD>(milliseconds), QS_SENDMESSAGE) !=
        WAIT_OBJECT_0 + 1) {
      return;  // done, out of time, or nothing left to wait with
    }
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace corvane
