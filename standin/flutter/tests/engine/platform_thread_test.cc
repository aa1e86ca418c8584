/*
 * Checks what the engine does on the thread that created it: delivering messages singly and in
 * order, reporting frames, passing window messages to delegates, and coping with its own
 * destruction. Each test calls StartEngine first, because engine(), messenger() and view_window()
 * all go through the controller it creates. Where messages must come from the Dart side,
 * PlayDartSide runs a driver client on a second thread while the test thread pumps. Variables that
 * both threads touch meanwhile are atomic or guarded by a mutex.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "flutter/plugin_registrar_windows.h"
#include "standin/flutter/tests/engine/engine_fixture.h"

namespace corvane::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Frames that arrive in one piece reach the engine's queue together.
Bytes Concatenate(const std::vector<Bytes>& frames) {
  Bytes all;
  for (const Bytes& frame : frames) {
    all.insert(all.end(), frame.begin(), frame.end());
  }
  return all;
}

class PlatformThreadTest : public EngineTest {
 protected:
  // Returns once everything the engine had queued for the platform thread
  // has run: the empty answer to a message towards Dart is queued too.
  void RoundTripThroughTheQueue() {
    bool answered = false;
    const Bytes probe = BytesOf("probe");
    messenger().Send("test/probe", probe.data(), probe.size(),
                     [&answered](const uint8_t*, size_t) { answered = true; });
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
  }
};

TEST_F(PlatformThreadTest, MessagesArriveOnThePlatformThreadOneAtATimeInArrivalOrder) {
  StartEngine();
  const DWORD platform_thread = GetCurrentThreadId();
  // Guards the delivery record, which the Dart thread reads while the handler is still appending
  // to it.
  std::mutex mutex;
  std::vector<std::string> delivered;
  bool all_on_platform_thread = true;
  // Raised on entry and lowered after the reply, so a handler called inside another would push
  // most_running to 2.
  int running = 0;
  int most_running = 0;
  std::atomic<bool> rest_sent{false};
  messenger().SetMessageHandler("test/order", [&](const uint8_t* message, size_t size,
                                                  flutter::BinaryReply reply) {
    size_t count = 0;
    {
      // The lock must end with this block: the nested loop's condition below takes the same mutex,
      // and std::mutex cannot be locked twice by one thread.
      std::lock_guard<std::mutex> lock(mutex);
      most_running = std::max(most_running, ++running);
      all_on_platform_thread = all_on_platform_thread && GetCurrentThreadId() == platform_thread;
      delivered.emplace_back(message, message + size);
      count = delivered.size();
    }
    if (count == 1) {
      // A handler that runs a message loop of its own (a modal dialog,
      // say) while the next messages come in must not see them inside it.
      std::optional<std::chrono::steady_clock::time_point> give_up;
      PumpUntil([&] {
        const auto now = std::chrono::steady_clock::now();
        // The one-second countdown starts only when the other 39 messages have been sent, so they
        // have time to slip in if nesting were possible. A second delivery ends the wait early,
        // and most_running then gives it away.
        if (rest_sent && !give_up) {
          give_up = now + std::chrono::seconds(1);
        }
        std::lock_guard<std::mutex> lock(mutex);
        return delivered.size() > 1 || (give_up && now > *give_up);
      });
    }
    reply(message, size);
    std::lock_guard<std::mutex> lock(mutex);
    --running;
  });

  std::vector<std::string> sent;
  PlayDartSide([&] {
    auto client = ConnectGreeted();
    ASSERT_NE(client, nullptr);
    std::vector<uint32_t> ids;
    sent.push_back("message 0");
    ids.push_back(client->Send("test/order", BytesOf(sent.back())));
    // The remaining messages are held back until the handler has recorded the first one, so that
    // they arrive while it is still busy in its nested loop.
    ASSERT_TRUE(WaitUntil([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return !delivered.empty();
    }));
    std::vector<Bytes> frames;
    // These frames are encoded by hand to go out as one piece, so they need ids of their own. Id 2
    // carries "message 1" and id 40 carries "message 39", which makes 40 messages with the first.
    for (uint32_t id = 2; id <= 40; ++id) {
      sent.push_back("message " + std::to_string(id - 1));
      frames.push_back(*flutter::EncodeDriverRequest(id, "test/order", BytesOf(sent.back())));
      ids.push_back(id);
    }
    ASSERT_TRUE(client->SendBytes(Concatenate(frames)));
    rest_sent = true;
    // The handler echoes what it gets, so each id must bring back its own text; a reply matched to
    // the wrong request would differ.
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(client->WaitForReply(ids[i]), BytesOf(sent[i]));
    }
  });

  // The Dart thread has been joined by now, so both lists can be read without the lock.
  EXPECT_EQ(delivered, sent);
  EXPECT_TRUE(all_on_platform_thread);
  EXPECT_EQ(most_running, 1);
}

TEST_F(PlatformThreadTest, TheHostMayDestroyTheEngineWhileAMessageIsBeingDelivered) {
  StartEngine();
  std::atomic<int> delivered_later{0};
  messenger().SetMessageHandler("test/later",
                                [&](const uint8_t*, size_t, flutter::BinaryReply reply) {
                                  ++delivered_later;
                                  reply(nullptr, 0);
                                });
  // As when a plugin closes the host's window in answer to a call.
  messenger().SetMessageHandler("test/close",
                                [&](const uint8_t*, size_t, flutter::BinaryReply reply) {
                                  // The reply is given while the engine still exists. The reset
                                  // then destroys the engine from within its own delivery, with
                                  // this handler still on the stack.
                                  reply(nullptr, 0);
                                  controller_.reset();
                                });

  PlayDartSide([&] {
    auto client = ConnectGreeted();
    ASSERT_NE(client, nullptr);
    // Sent as one piece so that the second request is right behind the first when its handler
    // destroys the engine. A count of 0 afterwards shows that it was dropped and not delivered
    // late.
    ASSERT_TRUE(client->SendBytes(Concatenate({
        *flutter::EncodeDriverRequest(1, "test/close", {}),
        *flutter::EncodeDriverRequest(2, "test/later", {}),
    })));
    EXPECT_TRUE(client->WaitForDisconnect()) << "the engine's driver goes with it";
  });
  // TearDown resets the controller once more, which does nothing on an empty pointer.
  EXPECT_EQ(controller_, nullptr);
  EXPECT_EQ(delivered_later, 0);
}

TEST_F(PlatformThreadTest, TheNextFrameCallbackRunsOnceAfterAForcedRedrawAndNeverBefore) {
  StartEngine();
  int calls = 0;
  DWORD thread = 0;
  engine().SetNextFrameCallback([&] {
    ++calls;
    thread = GetCurrentThreadId();
  });

  // Gives a callback that fires too early the chance to do so before the count is checked.
  RoundTripThroughTheQueue();
  EXPECT_EQ(calls, 0) << "no frame was presented yet";

  controller_->ForceRedraw();
  ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
  // The first frame has used the callback up, so this second redraw must leave the count at 1.
  controller_->ForceRedraw();
  RoundTripThroughTheQueue();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(thread, GetCurrentThreadId());
}

TEST_F(PlatformThreadTest, PaintingTheShownViewPresentsAFrame) {
  StartEngine();
  bool presented = false;
  engine().SetNextFrameCallback([&] { presented = true; });
  // Rules out a frame from before the window is shown, which would make the later check pass
  // without any painting.
  RoundTripThroughTheQueue();
  ASSERT_FALSE(presented);

  // The host's part: its window takes the view in and is shown.
  const HWND host = CreateWindowExW(0, L"STATIC", L"Host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 600,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  SetParent(view_window(), host);
  MoveWindow(view_window(), 0, 0, 320, 480, TRUE);
  ShowWindow(host, SW_SHOWNORMAL);
  UpdateWindow(host);

  EXPECT_TRUE(PumpUntil([&] { return presented; }));
  // IsWindowVisible looks at the parent windows too, so this also needs the host to be shown.
  EXPECT_TRUE(IsWindowVisible(view_window()));
  // The host may destroy its window, and the view with it, first.
  DestroyWindow(host);
  controller_.reset();
}

TEST_F(PlatformThreadTest, TopLevelMessagesGoToDelegatesInRegistrationOrderUntilOneHandlesThem) {
  StartEngine();
  std::vector<std::string> asked;
  // The registrars are locals, so they go at the end of the test body, before TearDown destroys
  // the engine.
  flutter::PluginRegistrarWindows first(engine().GetRegistrarForPlugin("First"));
  flutter::PluginRegistrarWindows second(engine().GetRegistrarForPlugin("Second"));
  flutter::PluginRegistrarWindows third(engine().GetRegistrarForPlugin("Third"));
  first.RegisterTopLevelWindowProcDelegate([&](HWND, UINT, WPARAM, LPARAM) {
    asked.push_back("first");
    // An empty optional declines the message, which passes it on to the next delegate.
    return std::optional<LRESULT>();
  });
  const int closer = second.RegisterTopLevelWindowProcDelegate(
      [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        asked.push_back("second");
        return message == WM_CLOSE ? std::optional<LRESULT>(42) : std::nullopt;
      });
  const int last = third.RegisterTopLevelWindowProcDelegate([&](HWND, UINT, WPARAM, LPARAM) {
    asked.push_back("third");
    return std::optional<LRESULT>(7);
  });

  // The first delegate declines, the second answers WM_CLOSE with 42, and the third is not asked.
  EXPECT_EQ(controller_->HandleTopLevelWindowProc(nullptr, WM_CLOSE, 0, 0), 42);
  EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));

  asked.clear();
  // Without the second delegate the message gets as far as the third, whose 7 comes back. Once
  // that is gone as well, the first is still asked but nobody answers, so the result is empty.
  second.UnregisterTopLevelWindowProcDelegate(closer);
  EXPECT_EQ(controller_->HandleTopLevelWindowProc(nullptr, WM_CLOSE, 0, 0), 7);
  EXPECT_EQ(asked, (std::vector<std::string>{"first", "third"}));

  asked.clear();
  third.UnregisterTopLevelWindowProcDelegate(last);
  EXPECT_EQ(controller_->HandleTopLevelWindowProc(nullptr, WM_CLOSE, 0, 0), std::nullopt);
  EXPECT_EQ(asked, (std::vector<std::string>{"first"}));
}

// At file scope because the destruction handler is a plain function pointer, which cannot carry
// captured variables.
FlutterDesktopPluginRegistrarRef destroyed_registrar = nullptr;
int destruction_calls = 0;

void OnRegistrarDestroyed(FlutterDesktopPluginRegistrarRef registrar) {
  destroyed_registrar = registrar;
  ++destruction_calls;
}

TEST_F(PlatformThreadTest, APluginThatOutlivesTheEngineIsToldAndThenFindsNothing) {
  StartEngine();
  // Reset here so that the count is right when the test runs more than once in a process.
  destruction_calls = 0;
  // Held by pointer so that the test can choose the moment it goes, which is after the engine.
  auto registrar = std::make_unique<flutter::PluginRegistrarWindows>(
      engine().GetRegistrarForPlugin("Lingering"));
  FlutterDesktopPluginRegistrarSetDestructionHandler(registrar->registrar(), &OnRegistrarDestroyed);
  registrar->RegisterTopLevelWindowProcDelegate(
      [](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(1); });
  ASSERT_NE(registrar->GetView(), nullptr);
  EXPECT_EQ(registrar->GetView()->GetNativeWindow(), view_window());

  controller_.reset();
  EXPECT_EQ(destruction_calls, 1);
  EXPECT_EQ(destroyed_registrar, registrar->registrar());
  EXPECT_EQ(registrar->GetView(), nullptr);
  const Bytes message = BytesOf("late");
  bool answered = false;
  // Nothing pumps messages between this call and the check, so answered is true only if the reply
  // is called, with size 0, before Send returns.
  registrar->messenger()->Send("test/late", message.data(), message.size(),
                               [&](const uint8_t*, size_t size) { answered = size == 0; });
  EXPECT_TRUE(answered) << "a message that cannot be sent is answered with nothing at once";
  registrar.reset();  // unregisters through a handle that has gone stale
}

}  // namespace
}  // namespace corvane::testing
