/*
 * Plays the Dart side over one TCP connection, without a thread of its own: Send writes request
 * frames, and the waiting methods read the socket on the caller's thread until what they look for
 * has arrived. ReadOnce files each parsed frame by its id, 0 into messages_ and others into
 * replies_, so a wait for one thing keeps whatever else comes in for a later call. Once connected_
 * turns false it stays false, but what was filed before can still be taken.
 */
#include "testing/engine_driver_client.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <thread>
#include <utility>

#include "engine/answer_faults_message.h"
#include "engine/engine_hello.h"
#include "flutter/standard_message_codec.h"

namespace flutter {
namespace {

constexpr std::chrono::milliseconds kRetryPause{50};

// Each client holds Winsock for its lifetime.
bool StartWinsock() {
  WSADATA data{};
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

SOCKET TryConnect(const sockaddr_in& address) {
  const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (connection == INVALID_SOCKET) {
    return INVALID_SOCKET;
  }
  if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    closesocket(connection);
    return INVALID_SOCKET;
  }
  // Turns off the delay that TCP may apply to small writes, so short request frames leave at once.
  // The result is ignored because a failure would cost only time.
  const BOOL no_delay = TRUE;
  setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay),
             sizeof(no_delay));
  return connection;
}

}  // namespace

std::unique_ptr<EngineDriverClient> EngineDriverClient::Connect(
    uint16_t port,
    std::chrono::milliseconds time_limit,
    const char* address) {
  // Winsock counts its startups, so from here on a WSACleanup must match this one: the failing
  // paths below call it themselves, and after success the client's destructor does.
  if (!StartWinsock()) {
    return nullptr;
  }
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  if (inet_pton(AF_INET, address, &target.sin_addr) != 1) {
    WSACleanup();
    return nullptr;
  }
  const Clock::time_point deadline = Clock::now() + time_limit;
  for (;;) {
    const SOCKET connection = TryConnect(target);
    if (connection != INVALID_SOCKET) {
      return std::make_unique<EngineDriverClient>(CreationKey(), connection);
    }
    // The time is checked only after an attempt, so a limit of 0 still tries exactly once.
    if (Clock::now() >= deadline) {
      WSACleanup();
      return nullptr;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

EngineDriverClient::EngineDriverClient(CreationKey /*key*/, SOCKET socket) : socket_(socket) {}

EngineDriverClient::~EngineDriverClient() {
  // The socket must be closed while Winsock is still held, hence before the cleanup.
  closesocket(socket_);
  WSACleanup();
}

uint32_t EngineDriverClient::Send(const std::string& channel, const std::vector<uint8_t>& message) {
  // Counting up before use makes the first id 1, which keeps 0 free to mean failure here and a
  // native message in ReadOnce. A failed send uses up its id as well.
  const uint32_t id = ++last_id_;
  const std::optional<std::vector<uint8_t>> frame = EncodeDriverRequest(id, channel, message);
  return frame && SendBytes(*frame) ? id : 0;
}

bool EngineDriverClient::SendBytes(const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send takes an int length and may accept fewer bytes than offered, so the loop caps each
    // chunk and goes on from what was really taken.
    const int chunk = static_cast<int>(std::min<size_t>(bytes.size() - sent, INT_MAX));
    const int result = send(socket_, reinterpret_cast<const char*>(bytes.data() + sent), chunk, 0);
    if (result == SOCKET_ERROR) {
      return false;
    }
    sent += static_cast<size_t>(result);
  }
  return true;
}

std::optional<std::vector<uint8_t>> EngineDriverClient::WaitForReply(
    uint32_t id,
    std::chrono::milliseconds timeout) {
  if (!ReadUntil(Clock::now() + timeout, [&] { return replies_.count(id) != 0; })) {
    return std::nullopt;
  }
  // The reply is copied and stays in replies_, so the same id can be asked for again.
  // WaitForMessage, in contrast, removes what it returns.
  return replies_.at(id);
}

std::optional<EngineDriverClient::DartMessage> EngineDriverClient::WaitForMessage(
    const std::string& channel,
    std::chrono::milliseconds timeout) {
  const auto on_channel = [&](const DartMessage& message) { return message.channel == channel; };
  if (!ReadUntil(Clock::now() + timeout,
                 [&] { return std::any_of(messages_.begin(), messages_.end(), on_channel); })) {
    return std::nullopt;
  }
  const auto found = std::find_if(messages_.begin(), messages_.end(), on_channel);
  DartMessage message = std::move(*found);
  messages_.erase(found);
  return message;
}

std::optional<EncodableMap> EngineDriverClient::WaitForHello(std::chrono::milliseconds timeout) {
  // This takes the greeting out of messages_, even when it then fails to decode, so a second call
  // waits for another one.
  const std::optional<DartMessage> hello = WaitForMessage(kEngineHelloChannel, timeout);
  if (!hello) {
    return std::nullopt;
  }
  const std::unique_ptr<EncodableValue> decoded =
      StandardMessageCodec::GetInstance().DecodeMessage(hello->message);
  if (decoded == nullptr || !std::holds_alternative<EncodableMap>(*decoded)) {
    return std::nullopt;
  }
  return std::get<EncodableMap>(*decoded);
}

std::optional<FlutterStandinAnswerFaults> EngineDriverClient::WaitForAnswerFaults(
    std::chrono::milliseconds timeout) {
  // An empty request on the greeting channel asks for the counts, which come back as an ordinary
  // reply under this id.
  const uint32_t id = Send(kEngineHelloChannel, {});
  if (id == 0) {
    return std::nullopt;
  }
  const std::optional<std::vector<uint8_t>> reply = WaitForReply(id, timeout);
  if (!reply) {
    return std::nullopt;
  }
  return DecodeAnswerFaults(*reply);
}

bool EngineDriverClient::WaitForDisconnect(std::chrono::milliseconds timeout) {
  // The condition never holds, so reading goes on until the connection ends or time runs out, and
  // frames that arrive meanwhile are still filed.
  ReadUntil(Clock::now() + timeout, [] { return false; });
  return !connected_;
}

template <typename Condition>
bool EngineDriverClient::ReadUntil(Clock::time_point deadline, Condition done) {
  // The condition is tested before the connection and the deadline, so something already filed is
  // found even with a timeout of 0 or after a disconnect.
  while (!done()) {
    if (!connected_ || Clock::now() >= deadline) {
      return false;
    }
    ReadOnce(deadline);
  }
  return true;
}

bool EngineDriverClient::ReadOnce(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  // The deadline can pass between the caller's check and this line, and a negative wait would be
  // invalid. For 1.5 seconds left, 1500000 microseconds split into tv_sec 1 and tv_usec 500000.
  const long long micros = std::max<long long>(0, left.count());
  timeval wait{};
  wait.tv_sec = static_cast<long>(micros / 1000000);
  wait.tv_usec = static_cast<long>(micros % 1000000);
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket_, &readable);
  const int ready = select(0, &readable, nullptr, nullptr, &wait);
  // Running out of time says nothing about the connection, so this counts as still connected.
  if (ready == 0) {
    return true;
  }
  uint8_t buffer[64 * 1024];
  const int received =
      ready < 0 ? SOCKET_ERROR : recv(socket_, reinterpret_cast<char*>(buffer), sizeof(buffer), 0);
  // recv gives 0 when the other side has closed in an orderly way and a negative value on an
  // error; both end the connection.
  if (received <= 0) {
    connected_ = false;
    return false;
  }
  reader_.Append(buffer, static_cast<size_t>(received));
  std::vector<uint8_t> body;
  DriverFrameReader::Status status;
  // One read can complete several frames or none, so this drains the reader before returning. A
  // body that doesn't parse is treated like broken framing, but the frames filed ahead of it are
  // kept.
  while ((status = reader_.Next(&body)) == DriverFrameReader::Status::kFrame) {
    std::optional<DriverEngineFrame> frame = ParseDriverEngineFrame(body);
    if (!frame) {
      status = DriverFrameReader::Status::kMalformed;
      break;
    }
    if (frame->id == 0) {
      messages_.push_back(DartMessage{std::move(frame->channel), std::move(frame->bytes)});
    } else {
      // emplace keeps the first reply for an id, while reply_order_ notes each arrival. A second
      // reply to the same request therefore shows up only as a repeated id there.
      replies_.emplace(frame->id, std::move(frame->bytes));
      reply_order_.push_back(frame->id);
    }
  }
  if (status == DriverFrameReader::Status::kMalformed) {
    connected_ = false;
    return false;
  }
  return true;
}

}  // namespace flutter
