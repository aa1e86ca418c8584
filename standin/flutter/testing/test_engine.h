// An engine for tests, in process, without Dart: the test plays the Dart
// side and the platform thread.
//
//   flutter::TestEngine engine;
//   const auto& codec = flutter::StandardMethodCodec::GetInstance();
//   flutter::MethodChannel<> channel(engine.binary_messenger(), "some/channel", &codec);
//   channel.SetMethodCallHandler(SomeHandler);
//
//   flutter::MethodCall<> call("method", std::make_unique<flutter::EncodableValue>(...));
//   const flutter::ResponseId id = engine.Deliver("some/channel", *codec.EncodeMethodCall(call));
//   std::optional<std::vector<uint8_t>> answer = engine.WaitForResponse(id);
//   // decode *answer with codec.DecodeAndProcessResponseEnvelope; an empty
//   // answer means not implemented; no answer at all is std::nullopt.
//
// testing/method_answer.h shortens the encoding and decoding to one call
// each (EncodeStandardMethodCall, DecodeStandardMethodAnswer).
//
// Deliver runs the handler on the calling thread, as the engine would on its
// platform thread; handlers may answer later from any thread. Every answer
// is recorded, so ResponseCount shows whether a call was answered exactly
// once. Messages that native code sends are recorded as OutgoingMessage, and
// the test may answer them. After Shutdown the messenger is unavailable, as
// when the real engine has gone: late answers are dropped.
#ifndef CORVANE_STANDIN_FLUTTER_TESTING_TEST_ENGINE_H_
#define CORVANE_STANDIN_FLUTTER_TESTING_TEST_ENGINE_H_

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_messenger.h"
#include "engine/outgoing_reply.h"
#include "flutter/binary_messenger.h"
#include "flutter/binary_messenger_impl.h"
#include "flutter_messenger.h"

namespace flutter {

class TestEngine {
 public:
  // A message native code sent towards the Dart side. When it asked for an
  // answer, reply.pending() is true; reply.Send answers it, and dropping
  // the message answers it with no data.
  struct OutgoingMessage {
    std::string channel;
    std::vector<uint8_t> message;
    OutgoingReply reply;
  };

  static constexpr std::chrono::seconds kDefaultTimeout{20};

  TestEngine();
  // Shuts down first; messages still held here are then answered with no
  // data.
  ~TestEngine();

  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  // The engine's C messenger, as FlutterDesktopEngineGetMessenger gives it.
  FlutterDesktopMessengerRef messenger() const;
  // The engine's messenger for method channels, as the client wrapper's
  // engine gives it. Owned by this engine.
  BinaryMessenger* binary_messenger();

  // Delivers a message from the Dart side on the calling thread and returns
  // the id its answers are recorded under (0 after Shutdown).
  ResponseId Deliver(const std::string& channel, const std::vector<uint8_t>& message);

  // The first answer to a delivered message, once there is one; nullopt
  // when none came within the timeout.
  std::optional<std::vector<uint8_t>> WaitForResponse(
      ResponseId id,
      std::chrono::milliseconds timeout = kDefaultTimeout) const;

  // How many answers reached the engine for the message so far.
  size_t ResponseCount(ResponseId id) const;

  // The oldest message native code sent that the test has not taken yet;
  // nullopt when none came within the timeout.
  std::optional<OutgoingMessage> WaitForOutgoingMessage(
      std::chrono::milliseconds timeout = kDefaultTimeout);

  // The engine stops: its messenger becomes unavailable for good.
  void Shutdown();

 private:
  void RecordResponse(ResponseId id, std::vector<uint8_t> response);
  void RecordOutgoing(std::string channel, std::vector<uint8_t> message, OutgoingReply reply);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<ResponseId, std::vector<std::vector<uint8_t>>> responses_;
  std::deque<OutgoingMessage> outgoing_;
  // Declared after what its sinks touch, so it shuts down before those go.
  EngineMessenger engine_messenger_;
  std::unique_ptr<BinaryMessengerImpl> binary_messenger_;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_TESTING_TEST_ENGINE_H_
