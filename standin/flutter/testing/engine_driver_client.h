// A client of the stand-in engine's driver port for tests: it plays the Dart
// side of an engine that runs in this or another process.
//
//   auto client = flutter::EngineDriverClient::Connect(port);  // retries until the engine listens
//   const flutter::EncodableMap hello = *client->WaitForHello();
//   const uint32_t id = client->Send("com.tidewell.app/vpn",
//                                    flutter::EncodeStandardMethodCall("get_tunnel_version"));
//   const auto reply = client->WaitForReply(id);  // bytes as the host sent them
//   const auto message = client->WaitForMessage("some/channel");  // native code towards Dart
//
// The engine delivers on its platform thread, through that thread's message
// loop: a test whose own thread is the platform thread must keep pumping
// messages while it waits here, so it runs the client on another thread.
// One object belongs to one thread. Everything waits for at most the given
// time and never sleeps for a fixed one.
#ifndef CORVANE_STANDIN_FLUTTER_TESTING_ENGINE_DRIVER_CLIENT_H_
#define CORVANE_STANDIN_FLUTTER_TESTING_ENGINE_DRIVER_CLIENT_H_

#include <winsock2.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/driver_frame.h"
#include "flutter/encodable_value.h"
#include "flutter_standin_answers.h"

namespace flutter {

class EngineDriverClient {
 public:
  // A message that native code sent towards Dart.
  struct DartMessage {
    std::string channel;
    std::vector<uint8_t> message;
  };

  static constexpr std::chrono::milliseconds kDefaultTimeout{20000};

  // Connects to the port on `address` (IPv4, dotted), trying again until
  // `time_limit` has passed; null when it never succeeded.
  static std::unique_ptr<EngineDriverClient> Connect(
      uint16_t port,
      std::chrono::milliseconds time_limit = kDefaultTimeout,
      const char* address = "127.0.0.1");

  ~EngineDriverClient();

  EngineDriverClient(const EngineDriverClient&) = delete;
  EngineDriverClient& operator=(const EngineDriverClient&) = delete;

  // Sends a message as the Dart side would. Returns its request id (never
  // 0), or 0 when it could not be sent.
  uint32_t Send(const std::string& channel, const std::vector<uint8_t>& message);
  // Sends bytes as they are, for frames the engine must refuse.
  bool SendBytes(const std::vector<uint8_t>& bytes);

  // The reply to a request, once it is there; none within the timeout.
  std::optional<std::vector<uint8_t>> WaitForReply(
      uint32_t id,
      std::chrono::milliseconds timeout = kDefaultTimeout);

  // The oldest message on `channel` not taken yet.
  std::optional<DartMessage> WaitForMessage(const std::string& channel,
                                            std::chrono::milliseconds timeout = kDefaultTimeout);

  // The engine's first message on each connection, decoded.
  std::optional<EncodableMap> WaitForHello(std::chrono::milliseconds timeout = kDefaultTimeout);

  // What the engine counted so far of answers that went wrong: second
  // answers and results destroyed unanswered (flutter_standin_answers.h).
  // None when the engine did not answer within the timeout.
  std::optional<FlutterStandinAnswerFaults> WaitForAnswerFaults(
      std::chrono::milliseconds timeout = kDefaultTimeout);

  // True once the engine has closed the connection (what came before is
  // kept); false when it is still open after the timeout.
  bool WaitForDisconnect(std::chrono::milliseconds timeout = kDefaultTimeout);

  // The ids of the replies received so far, in the order they arrived.
  const std::vector<uint32_t>& reply_order() const { return reply_order_; }

 private:
  struct CreationKey {
    explicit CreationKey() = default;
  };

 public:
  EngineDriverClient(CreationKey key, SOCKET socket);

 private:
  using Clock = std::chrono::steady_clock;

  // Reads what arrives until `done` holds, the connection ends or the
  // deadline passes; returns whether `done` held.
  template <typename Condition>
  bool ReadUntil(Clock::time_point deadline, Condition done);
  // Waits for bytes until the deadline and files the frames they complete;
  // false once the connection has ended.
  bool ReadOnce(Clock::time_point deadline);

  SOCKET socket_;
  bool connected_ = true;
  uint32_t last_id_ = 0;
  DriverFrameReader reader_;
  std::map<uint32_t, std::vector<uint8_t>> replies_;
  std::vector<uint32_t> reply_order_;
  std::deque<DartMessage> messages_;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_TESTING_ENGINE_DRIVER_CLIENT_H_
