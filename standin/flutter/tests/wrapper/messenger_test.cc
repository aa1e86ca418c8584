/*
 * Tests what becomes of replies to platform messages across threads, engine shutdown and the
 * messenger's lifetime, through both the C++ wrapper and the C messenger functions. A test
 * delivers a message through a TestEngine, keeps the id it gets back, and later asks by that id
 * for the response or for how many were sent. Many handlers keep the reply or the response handle
 * past their return, so the test picks the thread and the moment of the answer. Handlers and
 * callbacks point at locals of the test, which therefore have to outlive the deliveries that reach
 * them.
 */
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "flutter/binary_messenger.h"
#include "flutter/binary_messenger_impl.h"
#include "flutter_messenger.h"
#include "testing/test_engine.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kChannel[] = "com.tidewell.app/vpn";

// A handler that keeps every reply for the test to call later.
struct KeptReplies {
  // Filled in delivery order, so replies[i] belongs to the i-th delivered message. There is no
  // lock here: a delivery must not run while another thread reads the vector.
  std::vector<flutter::BinaryReply> replies;

  // The handler captures this, so the struct must stay at its address for as long as messages can
  // arrive. Moving the reply out leaves the message open after the handler returns.
  flutter::BinaryMessageHandler Handler() {
    return [this](const uint8_t*, size_t, flutter::BinaryReply reply) {
      replies.push_back(std::move(reply));
    };
  }
};

TEST(Messenger, RepliesRacingFromManyThreadsAreSentOncePerMessage) {
  flutter::TestEngine engine;
  KeptReplies kept;
  engine.binary_messenger()->SetMessageHandler(kChannel, kept.Handler());

  // This makes 40 * 4 = 160 threads. The index has to stay below 256, because it travels as the
  // single first byte of the answer.
  constexpr int kMessages = 40;
  constexpr int kThreadsPerMessage = 4;
  std::vector<flutter::ResponseId> ids;
  std::vector<std::thread> workers;
  for (int i = 0; i < kMessages; ++i) {
    ids.push_back(engine.Deliver(kChannel, Bytes{static_cast<uint8_t>(i)}));
    // The platform thread goes on delivering while earlier messages are
    // being answered.
    for (int t = 0; t < kThreadsPerMessage; ++t) {
      // The reply is copied, not moved, since four threads must compete with the same one. The
      // copy is made on this thread, so a later delivery may grow the vector without disturbing
      // the workers. Reading back() relies on the handler having run before Deliver returns.
      workers.emplace_back([reply = kept.replies.back(), i, t] {
        const Bytes answer = {static_cast<uint8_t>(i), static_cast<uint8_t>(t)};
        reply(answer.data(), answer.size());
      });
    }
  }
  // After the joins all four attempts per message are over, so a count of 1 means that three were
  // dropped and not merely late.
  for (std::thread& worker : workers) {
    worker.join();
  }
  for (int i = 0; i < kMessages; ++i) {
    const auto answer = engine.WaitForResponse(ids[i]);
    ASSERT_TRUE(answer.has_value());
    ASSERT_EQ(answer->size(), 2u);
    // Which thread wins is up to the scheduler, so the second byte is not compared: message 3 may
    // be answered with anything from {3, 0} to {3, 3}.
    EXPECT_EQ((*answer)[0], i) << "answer of another message";
    EXPECT_EQ(engine.ResponseCount(ids[i]), 1u);
  }
}

TEST(Messenger, RepliesRacingShutdownAreSentOrDroppedNeverAfter) {
  flutter::TestEngine engine;
  KeptReplies kept;
  engine.binary_messenger()->SetMessageHandler(kChannel, kept.Handler());
  constexpr int kMessages = 64;
  std::vector<flutter::ResponseId> ids;
  for (int i = 0; i < kMessages; ++i) {
    ids.push_back(engine.Deliver(kChannel, Bytes{1}));
  }

  std::atomic<bool> go{false};
  std::vector<std::thread> workers;
  for (int i = 0; i < kMessages; ++i) {
    // Each reply moves into one worker, so here the race is between a single answer and the
    // shutdown, not between answers.
    workers.emplace_back([reply = std::move(kept.replies[i]), &go] {
      // Workers spin until the flag is set, so that their replies fall close to Shutdown instead
      // of finishing before it.
      while (!go.load()) {
        std::this_thread::yield();
      }
      const uint8_t answer = 2;
      reply(&answer, 1);
    });
  }
  go.store(true);
  engine.Shutdown();
  // The snapshot is taken once Shutdown has returned but before the joins, while workers may still
  // be replying. An answer that got through late would turn a 0 into a 1 and fail the second
  // comparison below.
  std::vector<size_t> counts_at_shutdown;
  for (const flutter::ResponseId id : ids) {
    counts_at_shutdown.push_back(engine.ResponseCount(id));
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  for (int i = 0; i < kMessages; ++i) {
    // Both 0 and 1 are right, as either side may win the race.
    EXPECT_LE(counts_at_shutdown[i], 1u);
    EXPECT_EQ(engine.ResponseCount(ids[i]), counts_at_shutdown[i]) << "answer after shutdown";
  }
}

TEST(Messenger, OutlivesItsEngineThroughReferences) {
  auto engine = std::make_unique<flutter::TestEngine>();
  // This reference belongs to the test and is paired with the Release at the end, so the calls
  // after engine.reset() do not lean on the engine's own.
  const FlutterDesktopMessengerRef messenger = FlutterDesktopMessengerAddRef(engine->messenger());
  auto wrapper = std::make_unique<flutter::BinaryMessengerImpl>(engine->messenger());
  KeptReplies kept;
  wrapper->SetMessageHandler(kChannel, kept.Handler());
  engine->Deliver(kChannel, Bytes{1});
  ASSERT_EQ(kept.replies.size(), 1u);
  EXPECT_TRUE(FlutterDesktopMessengerIsAvailable(messenger));

  engine.reset();

  EXPECT_FALSE(FlutterDesktopMessengerIsAvailable(messenger));
  const uint8_t answer = 3;
  kept.replies[0](&answer, 1);  // dropped: the engine is gone
  EXPECT_FALSE(FlutterDesktopMessengerSend(messenger, kChannel, &answer, 1));
  bool replied = false;
  // The flag turns true for a null pointer with size 0 and for nothing else, so this checks the
  // form of the empty answer as well as its arrival.
  wrapper->Send(kChannel, &answer, 1, [&replied](const uint8_t* data, size_t size) {
    replied = data == nullptr && size == 0;
  });
  EXPECT_TRUE(replied) << "a send that fails is answered empty at once";
  wrapper->SetMessageHandler("another/channel", kept.Handler());

  // The last references go in any order; ASan reports a use after free or
  // a leak.
  wrapper.reset();
  FlutterDesktopMessengerRelease(messenger);
  kept.replies.clear();
}

// Keeps the response handle the C messenger hands to a callback.
void KeepHandle(FlutterDesktopMessengerRef, const FlutterDesktopMessage* message, void* user_data) {
  *static_cast<const FlutterDesktopMessageResponseHandle**>(user_data) = message->response_handle;
}

TEST(Messenger, OnlyTheFirstResponseForAKnownHandleCounts) {
  flutter::TestEngine engine;
  const FlutterDesktopMessengerRef messenger = engine.messenger();
  const FlutterDesktopMessageResponseHandle* handle = nullptr;
  // The address of the local is the user data, through which KeepHandle stores the handle.
  // KeepHandle sends nothing, so the message is still open when Deliver returns.
  FlutterDesktopMessengerSetCallback(messenger, kChannel, &KeepHandle, &handle);
  const flutter::ResponseId id = engine.Deliver(kChannel, Bytes{1});
  ASSERT_NE(handle, nullptr);

  // The lock is what a reply from another thread holds while it sends; the
  // send must not wait for it.
  const uint8_t first = 10;
  FlutterDesktopMessengerLock(messenger);
  ASSERT_TRUE(FlutterDesktopMessengerIsAvailable(messenger));
  FlutterDesktopMessengerSendResponse(messenger, handle, &first, 1);
  FlutterDesktopMessengerUnlock(messenger);

  const uint8_t second = 11;
  FlutterDesktopMessengerSendResponse(messenger, handle, &second, 1);
  // The byte is 10 and not 11: the second response neither replaces the first nor adds to the
  // count.
  EXPECT_EQ(engine.WaitForResponse(id), Bytes{first});
  EXPECT_EQ(engine.ResponseCount(id), 1u);

  // A handle the messenger never gave out goes nowhere, and does not answer
  // a message that is still open.
  const FlutterDesktopMessageResponseHandle* open = nullptr;
  // Registering again with another address leaves the used handle in its variable and puts the new
  // one in open.
  FlutterDesktopMessengerSetCallback(messenger, kChannel, &KeepHandle, &open);
  const flutter::ResponseId open_id = engine.Deliver(kChannel, Bytes{2});
  // The pointer serves only as a value that differs from the open handle; it must not be read
  // through.
  const auto* forged = reinterpret_cast<const FlutterDesktopMessageResponseHandle*>(
      reinterpret_cast<uintptr_t>(open) + 1000);
  FlutterDesktopMessengerSendResponse(messenger, forged, &second, 1);
  FlutterDesktopMessengerSendResponse(messenger, nullptr, &second, 1);
  // Checked before the real answer, so a response caused by the forged or the null handle would
  // show up here.
  EXPECT_EQ(engine.ResponseCount(open_id), 0u);
  FlutterDesktopMessengerSendResponse(messenger, open, &second, 1);
  EXPECT_EQ(engine.WaitForResponse(open_id), Bytes{second});
}

TEST(Messenger, ShutdownWaitsForAReplyThatHoldsTheLock) {
  flutter::TestEngine engine;
  const FlutterDesktopMessengerRef messenger = engine.messenger();
  const FlutterDesktopMessageResponseHandle* handle = nullptr;
  FlutterDesktopMessengerSetCallback(messenger, kChannel, &KeepHandle, &handle);
  const flutter::ResponseId id = engine.Deliver(kChannel, Bytes{1});

  // The lock is taken before the thread starts; otherwise the shutdown could finish before the
  // availability check.
  FlutterDesktopMessengerLock(messenger);
  // The async policy forces a separate thread. A deferred call would not run until get(), and
  // nothing would contend for the lock.
  auto shutdown = std::async(std::launch::async, [&engine] { engine.Shutdown(); });
  // Whenever the shutdown started, it cannot have finished while the lock
  // is held: what was available under the lock is still sent.
  EXPECT_TRUE(FlutterDesktopMessengerIsAvailable(messenger));
  const uint8_t answer = 5;
  FlutterDesktopMessengerSendResponse(messenger, handle, &answer, 1);
  FlutterDesktopMessengerUnlock(messenger);
  // This has to come after the unlock: waiting for the shutdown while holding the lock it needs
  // would deadlock.
  shutdown.get();

  EXPECT_FALSE(FlutterDesktopMessengerIsAvailable(messenger));
  EXPECT_EQ(engine.ResponseCount(id), 1u);
}

TEST(Messenger, HandlerKeepsItsOwnStateFromMessageToMessage) {
  flutter::TestEngine engine;
  // The counter lives in the closure and is raised before each reply, giving 1 and then 2. A
  // messenger that ran a fresh copy of the handler for each message would answer 1 twice.
  engine.binary_messenger()->SetMessageHandler(
      kChannel, [count = uint8_t{0}](const uint8_t*, size_t, flutter::BinaryReply reply) mutable {
        ++count;
        reply(&count, 1);
      });
  EXPECT_EQ(engine.WaitForResponse(engine.Deliver(kChannel, Bytes{0})), Bytes{1});
  EXPECT_EQ(engine.WaitForResponse(engine.Deliver(kChannel, Bytes{0})), Bytes{2});
}

TEST(Messenger, EnginesInOneProcessKeepToThemselves) {
  flutter::TestEngine first;
  flutter::TestEngine second;
  const auto answer_with = [](uint8_t value) {
    return [value](const uint8_t*, size_t, flutter::BinaryReply reply) { reply(&value, 1); };
  };
  // Both engines use the same channel name on purpose. With one handler table for the whole
  // process, the second registration would replace the first and both engines would answer 2.
  first.binary_messenger()->SetMessageHandler(kChannel, answer_with(1));
  second.binary_messenger()->SetMessageHandler(kChannel, answer_with(2));

  EXPECT_EQ(first.WaitForResponse(first.Deliver(kChannel, Bytes{0})), Bytes{1});
  EXPECT_EQ(second.WaitForResponse(second.Deliver(kChannel, Bytes{0})), Bytes{2});

  first.Shutdown();
  EXPECT_FALSE(FlutterDesktopMessengerIsAvailable(first.messenger()));
  EXPECT_TRUE(FlutterDesktopMessengerIsAvailable(second.messenger()));
  EXPECT_EQ(second.WaitForResponse(second.Deliver(kChannel, Bytes{0})), Bytes{2});
}

}  // namespace
