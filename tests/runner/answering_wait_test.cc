#include "runner/answering_wait.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "base/unique_handle.h"

namespace corvane {
namespace {

constexpr UINT kQuestion = WM_APP + 7;
constexpr LRESULT kAnswer = 42;
constexpr std::chrono::seconds kPatience{20};

LRESULT CALLBACK Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return message == kQuestion ? kAnswer : DefWindowProcW(window, message, wparam, lparam);
}

// A window of the test's thread that answers kQuestion, as the host's
// window answers the system's query.
class AnsweringWindow {
 public:
  AnsweringWindow() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Answer;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"CorvaneAnsweringWaitTest";
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              window_class.hInstance, nullptr);
  }
  ~AnsweringWindow() {
    DestroyWindow(window_);
    UnregisterClassW(L"CorvaneAnsweringWaitTest", GetModuleHandleW(nullptr));
  }
  AnsweringWindow(const AnsweringWindow&) = delete;
  AnsweringWindow& operator=(const AnsweringWindow&) = delete;

  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// The work goes on until the question sent from another thread has its
// answer: only a wait that answers meanwhile gets to the work's end. What
// was posted is left queued.
TEST(AnsweringWaitTest, AnswersWhatIsSentWhileTheWorkRunsAndLeavesWhatIsPosted) {
  AnsweringWindow window;
  ASSERT_NE(window.get(), nullptr);
  ASSERT_TRUE(PostMessageW(window.get(), WM_APP + 8, 0, 0));
  auto answered = std::make_shared<UniqueHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(*answered);

  DWORD_PTR answer = 0;
  std::thread asker([&window, &answer, answered] {
    SendMessageTimeoutW(window.get(), kQuestion, 0, 0, SMTO_NORMAL,
                        static_cast<UINT>(std::chrono::milliseconds(kPatience).count()), &answer);
    SetEvent(answered->get());
  });
  std::atomic<bool> work_done{false};
  RunAnsweringSentMessages(
      [answered, &work_done] {
        // Shorter than the asker's patience: an unanswered question fails
        // the work before the asker gives up.
        work_done = WaitForSingleObject(answered->get(),
                                        static_cast<DWORD>(std::chrono::milliseconds(kPatience / 2).count())) ==
                    WAIT_OBJECT_0;
      },
      2 * kPatience);
  asker.join();

  EXPECT_TRUE(work_done) << "the question was not answered while the work ran";
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(kAnswer));
  MSG posted{};
  EXPECT_TRUE(PeekMessageW(&posted, window.get(), WM_APP + 8, WM_APP + 8, PM_REMOVE));
}

// Work that does not end is left running at the limit.
TEST(AnsweringWaitTest, ReturnsAtTheLimitWhileTheWorkGoesOn) {
  auto release = std::make_shared<UniqueHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(*release);
  auto returned = std::make_shared<std::promise<void>>();
  auto future = returned->get_future();
  std::thread([release, returned] {
    RunAnsweringSentMessages([release] { WaitForSingleObject(release->get(), INFINITE); },
                             std::chrono::milliseconds(200));
    returned->set_value();
  }).detach();
  EXPECT_EQ(future.wait_for(kPatience), std::future_status::ready);
  SetEvent(release->get());
}

}  // namespace
}  // namespace corvane
