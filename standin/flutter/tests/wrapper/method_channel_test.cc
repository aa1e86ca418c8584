/*
 * Tests method calls in both directions over the standard codec, looking at them from the engine's
 * side. For incoming calls a test binds a handler, delivers an encoded call and decodes the
 * response; the handler may answer at once, hand the result to the test or move it to another
 * thread. For outgoing calls the test takes the message from the engine and answers or drops its
 * reply. Diagnostics are judged by what appears on stderr, so each capture is opened right before
 * the step under test and closed right after it.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "flutter/encodable_value.h"
#include "flutter/method_call.h"
#include "flutter/method_channel.h"
#include "flutter/method_result.h"
#include "flutter/method_result_functions.h"
#include "flutter/standard_method_codec.h"
#include "testing/method_answer.h"
#include "testing/test_engine.h"

namespace {

using flutter::EncodableMap;
using flutter::EncodableValue;
using flutter::MethodAnswer;
using Bytes = std::vector<uint8_t>;
using Result = std::unique_ptr<flutter::MethodResult<>>;

constexpr char kChannel[] = "com.tidewell.app/vpn";

// Counts newline characters, so text without a final newline comes out one lower: "a\nb" gives 1
// and an empty string 0. An expected count of 1 thus asks for one finished line.
size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class MethodChannelTest : public testing::Test {
 protected:
  // The channel object goes away at once, as when the host binds its
  // channels; the binding stays in the messenger.
  void Bind(flutter::MethodCallHandler<> handler) {
    flutter::MethodChannel<> channel(engine_.binary_messenger(), kChannel, &Codec());
    channel.SetMethodCallHandler(std::move(handler));
  }

  static const flutter::StandardMethodCodec& Codec() {
    return flutter::StandardMethodCodec::GetInstance();
  }

  // A missing response is recorded as a failure but does not stop the test, and the caller goes on
  // with a default answer. ADD_FAILURE is used because the fatal assertions return without a
  // value, which a function with a result does not allow. An empty response is not caught here; it
  // goes on to the decoder.
  MethodAnswer AnswerTo(flutter::ResponseId id) {
    const auto bytes = engine_.WaitForResponse(id);
    if (!bytes) {
      ADD_FAILURE() << "no answer to message " << id;
      return MethodAnswer{};
    }
    return flutter::DecodeStandardMethodAnswer(*bytes);
  }

  // Each test gets a new engine, as googletest builds a new fixture for each. The engine outlives
  // the locals of the test body that handlers capture by reference, so no message may be delivered
  // during teardown.
  flutter::TestEngine engine_;
};

TEST_F(MethodChannelTest, EachKindOfAnswerReachesTheDartSide) {
  // Pairs one way of answering with what must be decoded from it. Fields that a kind of answer
  // does not use are still compared, with a null value or an empty string.
  struct Case {
    const char* method;
    std::function<void(flutter::MethodResult<>&)> answer;
    MethodAnswer::Kind kind;
    EncodableValue value;
    std::string code;
    std::string message;
  };
  const Case cases[] = {
      {"bool", [](auto& r) { r.Success(EncodableValue(true)); }, MethodAnswer::Kind::kSuccess,
       EncodableValue(true), "", ""},
      {"int", [](auto& r) { r.Success(EncodableValue(int32_t{-5})); }, MethodAnswer::Kind::kSuccess,
       EncodableValue(int32_t{-5}), "", ""},
      {"nothing", [](auto& r) { r.Success(); }, MethodAnswer::Kind::kSuccess, EncodableValue(), "",
       ""},
      {"error",
       [](auto& r) { r.Error("symbol_not_found", "Failed to lookup TunnelOption symbols"); },
       MethodAnswer::Kind::kError, EncodableValue(), "symbol_not_found",
       "Failed to lookup TunnelOption symbols"},
      {"error without message", [](auto& r) { r.Error("code"); }, MethodAnswer::Kind::kError,
       EncodableValue(), "code", ""},
      {"missing", [](auto& r) { r.NotImplemented(); }, MethodAnswer::Kind::kNotImplemented,
       EncodableValue(), "", ""},
  };
  // The method name is the key into the table. Names have to differ, because a second match would
  // answer the same result twice.
  Bind([&cases](const flutter::MethodCall<>& call, Result result) {
    for (const Case& each : cases) {
      if (call.method_name() == each.method) {
        each.answer(*result);
      }
    }
  });
  for (const Case& each : cases) {
    const MethodAnswer answer =
        AnswerTo(engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall(each.method)));
    EXPECT_EQ(answer.kind, each.kind) << each.method;
    EXPECT_EQ(answer.value, each.value) << each.method;
    EXPECT_EQ(answer.error_code, each.code) << each.method;
    EXPECT_EQ(answer.error_message, each.message) << each.method;
  }
}

TEST_F(MethodChannelTest, HandlerGetsNameAndArguments) {
  std::string seen_method;
  EncodableValue seen_arguments;
  Bind([&](const flutter::MethodCall<>& call, Result result) {
    seen_method = call.method_name();
    // The arguments are copied out because the comparison happens after the handler has returned.
    // Dereferencing the pointer is fine here, as the test sends a map.
    seen_arguments = *call.arguments();
    result->Success();
  });
  const EncodableValue arguments(EncodableMap{{EncodableValue("taskName"), EncodableValue("t")}});
  // The decoded answer is not needed, but the call still fails the test if no response arrives.
  AnswerTo(
      engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall("set_auto_start", arguments)));
  EXPECT_EQ(seen_method, "set_auto_start");
  EXPECT_EQ(seen_arguments, arguments);
}

TEST_F(MethodChannelTest, FirstAnswerWinsAndALaterOneIsIgnoredWithOneLine) {
  Result kept;
  // Moving the result out lets the handler return with the message still open, so the test decides
  // when the answers come.
  Bind([&kept](const flutter::MethodCall<>&, Result result) { kept = std::move(result); });
  const flutter::ResponseId id = engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall("on"));
  kept->Success(EncodableValue(int32_t{1}));

  // The capture opens after the first answer, so the one line it expects can come only from the
  // second.
  testing::internal::CaptureStderr();
  kept->Error("late", "too late");
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  EXPECT_EQ(LineCount(diagnostics), 1u) << diagnostics;

  // A separate capture tells the destructor's output from that of the late answer. The result was
  // answered once, so destroying it has nothing to report.
  testing::internal::CaptureStderr();
  kept.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an answered result must not warn";

  const MethodAnswer answer = AnswerTo(id);
  EXPECT_EQ(answer.kind, MethodAnswer::Kind::kSuccess);
  EXPECT_EQ(answer.value, EncodableValue(int32_t{1}));
  // The late error must not reach the engine as a second response either.
  EXPECT_EQ(engine_.ResponseCount(id), 1u);
}

TEST_F(MethodChannelTest, ResultDestroyedUnansweredWarnsOnceAndSendsNothing) {
  // The unnamed result is destroyed as soon as the handler is done, which happens inside Deliver.
  // That is why the capture encloses the delivery.
  Bind([](const flutter::MethodCall<>&, Result) {});
  testing::internal::CaptureStderr();
  const flutter::ResponseId id = engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall("on"));
  const std::string diagnostics = testing::internal::GetCapturedStderr();
  EXPECT_EQ(LineCount(diagnostics), 1u) << diagnostics;
  // The handler and the result are gone by the time Deliver returns.
  EXPECT_EQ(engine_.ResponseCount(id), 0u);
}

TEST_F(MethodChannelTest, MessageThatIsNoMethodCallIsAnsweredEmptyWithoutTheHandler) {
  int handler_calls = 0;
  Bind([&handler_calls](const flutter::MethodCall<>&, Result result) {
    ++handler_calls;
    result->Success();
  });
  // In the standard encoding 0x07 0x01 'm' is the string "m" and 0x00 is null. The fourth message
  // would therefore be a complete call if it ended one byte earlier.
  const Bytes not_calls[] = {
      {},                             // empty
      {0x01},                         // a value, no method name
      {0x07, 0x01, 'm'},              // no arguments
      {0x07, 0x01, 'm', 0x00, 0x00},  // trailing byte
      {0xFF, 0xFF},                   // garbage
  };
  for (const Bytes& message : not_calls) {
    testing::internal::CaptureStderr();
    const flutter::ResponseId id = engine_.Deliver(kChannel, message);
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(diagnostics), 1u) << diagnostics;
    const auto answer = engine_.WaitForResponse(id);
    // No response and an empty response are different things: the optional must hold a value, and
    // that value must have no bytes.
    ASSERT_TRUE(answer.has_value()) << testing::PrintToString(message);
    EXPECT_TRUE(answer->empty()) << testing::PrintToString(message);
    EXPECT_EQ(engine_.ResponseCount(id), 1u);
  }
  EXPECT_EQ(handler_calls, 0);
}

TEST_F(MethodChannelTest, ChannelWithoutHandlerAnswersEmpty) {
  // Nothing was bound yet, so this covers a channel name the messenger has no handler for.
  const auto unbound =
      engine_.WaitForResponse(engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall("on")));
  ASSERT_TRUE(unbound.has_value());
  EXPECT_TRUE(unbound->empty());

  int handler_calls = 0;
  Bind([&handler_calls](const flutter::MethodCall<>&, Result result) {
    ++handler_calls;
    result->Success();
  });
  // The handler is removed through a different channel object than the one that set it. This works
  // because the binding belongs to the messenger and the channel name, not to the object.
  flutter::MethodChannel<>(engine_.binary_messenger(), kChannel, &Codec())
      .SetMethodCallHandler(nullptr);
  const auto unbound_again =
      engine_.WaitForResponse(engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall("on")));
  ASSERT_TRUE(unbound_again.has_value());
  EXPECT_TRUE(unbound_again->empty());
  EXPECT_EQ(handler_calls, 0);
}

TEST_F(MethodChannelTest, HandlerMayUnbindItselfWhileItRuns) {
  Bind([this](const flutter::MethodCall<>&, Result result) {
    // This drops the very handler that is running, so the messenger has to keep the closure alive
    // until the call returns. The result is a parameter and can still be answered afterwards.
    flutter::MethodChannel<>(engine_.binary_messenger(), kChannel, &Codec())
        .SetMethodCallHandler(nullptr);
    result->Success(EncodableValue("still here"));
  });
  const MethodAnswer answer =
      AnswerTo(engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall("once")));
  EXPECT_EQ(answer.value, EncodableValue("still here"));
}

TEST_F(MethodChannelTest, WorkerThreadAnswersLater) {
  std::thread worker;
  Bind([&worker](const flutter::MethodCall<>&, Result result) {
    // The result can be moved but not copied, so it goes into the thread's closure, which then
    // owns it. It is answered and destroyed on the worker.
    worker = std::thread([result = std::move(result)] { result->Success(EncodableValue(true)); });
  });
  const flutter::ResponseId id =
      engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall("off"));
  EXPECT_EQ(AnswerTo(id).value, EncodableValue(true));
  // Destroying a joinable std::thread ends the process, so the join is required. It also makes
  // sure the result is gone before the count is read.
  worker.join();
  EXPECT_EQ(engine_.ResponseCount(id), 1u);
}

TEST_F(MethodChannelTest, AnswerAfterShutdownIsDroppedSilently) {
  Result kept;
  Bind([&kept](const flutter::MethodCall<>&, Result result) { kept = std::move(result); });
  const flutter::ResponseId id = engine_.Deliver(kChannel, flutter::EncodeStandardMethodCall("on"));
  engine_.Shutdown();

  // One capture covers both the late answer and the destruction of the result. After a shutdown
  // neither may print, unlike a second answer on a running engine, which costs one line.
  testing::internal::CaptureStderr();
  kept->Success(EncodableValue(int32_t{0}));
  kept.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(engine_.ResponseCount(id), 0u);
}

// Calls towards the Dart side, whose answers the test gives as the engine.
class InvokeMethodTest : public MethodChannelTest {
 protected:
  // The kind stays "none" until one of the callbacks runs, so a test can tell a call that never
  // ended from each of the three outcomes.
  struct Received {
    std::string kind = "none";
    EncodableValue value;
    std::string code;
  };

  // The callbacks hold a bare pointer, so the Received must outlive the call. A success without a
  // value is stored as a null EncodableValue; the message and details of an error are not kept.
  std::unique_ptr<flutter::MethodResult<>> Recorder(Received* received) {
    return std::make_unique<flutter::MethodResultFunctions<>>(
        [received](const EncodableValue* value) {
          received->kind = "success";
          received->value = value != nullptr ? *value : EncodableValue();
        },
        [received](const std::string& code, const std::string&, const EncodableValue*) {
          received->kind = "error";
          received->code = code;
        },
        [received] { received->kind = "not_implemented"; });
  }

  // The base class holds the engine, so the engine is built before this channel and destroyed
  // after it.
  flutter::MethodChannel<> channel_{engine_.binary_messenger(), kChannel, &Codec()};
};

TEST_F(InvokeMethodTest, CallReachesDartAndItsAnswerComesBack) {
  Received received;
  channel_.InvokeMethod("ping", std::make_unique<EncodableValue>(int32_t{7}), Recorder(&received));
  auto sent = engine_.WaitForOutgoingMessage();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->channel, kChannel);
  const auto call = Codec().DecodeMethodCall(sent->message);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->method_name(), "ping");
  EXPECT_EQ(*call->arguments(), EncodableValue(int32_t{7}));
  // The reply is pending because the call was made with a result to receive the answer.
  ASSERT_TRUE(sent->reply.pending());

  const EncodableValue pong("pong");
  const Bytes answer = *Codec().EncodeSuccessEnvelope(&pong);
  // The recorder is expected to run inside Send: the fields are read right after it, with no
  // waiting.
  sent->reply.Send(answer.data(), answer.size());
  EXPECT_EQ(received.kind, "success");
  EXPECT_EQ(received.value, pong);
}

TEST_F(InvokeMethodTest, CallWithoutAnswerEndsAsNotImplemented) {
  Received dropped;
  channel_.InvokeMethod("ping", nullptr, Recorder(&dropped));
  // Resetting the optional destroys the message together with its unsent reply, which has to end
  // the call instead of leaving it open.
  engine_.WaitForOutgoingMessage().reset();
  EXPECT_EQ(dropped.kind, "not_implemented");

  engine_.Shutdown();
  // A fresh record is needed, since the first one already says "not_implemented" and would hide a
  // callback that never ran.
  Received after_shutdown;
  channel_.InvokeMethod("ping", nullptr, Recorder(&after_shutdown));
  EXPECT_EQ(after_shutdown.kind, "not_implemented");
}

TEST_F(InvokeMethodTest, CallWithoutResultWantsNoAnswer) {
  // The third argument is left out, so there is no result to complete and the engine side must see
  // no pending reply.
  channel_.InvokeMethod("notify", nullptr);
  auto sent = engine_.WaitForOutgoingMessage();
  ASSERT_TRUE(sent.has_value());
  EXPECT_FALSE(sent->reply.pending());
}

}  // namespace
