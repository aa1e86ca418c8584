/*
 * Serves one TCP client at a time on the loopback address, turning its bytes into requests for the
 * host and writing out the frames that other threads queue. Start listens and announces the port
 * before it launches the thread; from then on Run waits on events and either accepts a client or
 * serves the current one. The client's socket and the reader belong to that thread, while the
 * outgoing queue, its counters and the current connection number are shared under outgoing_mutex_.
 * Senders go through Queue, which sets wake_event_ so that the thread flushes.
 */
#include "engine/windows/driver_server.h"

#include <windows.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/engine_hello.h"

namespace flutter {
namespace {

constexpr wchar_t kPortVariable[] = L"CORVANE_ENGINE_DRIVER_PORT";
constexpr wchar_t kPortFileVariable[] = L"CORVANE_ENGINE_DRIVER_PORT_FILE";
constexpr DWORD kAcceptRetryMilliseconds = 100;

}  // namespace

std::optional<uint16_t> DriverServer::PortFromEnvironment() {
  wchar_t text[8] = {};
  const DWORD length = GetEnvironmentVariableW(kPortVariable, text, 8);
  if (length == 0) {
    return std::nullopt;
  }
  // Decimal digits only, 0 to 65535; a longer value does not fit the
  // buffer, and GetEnvironmentVariableW then returns the size it needs.
  unsigned long port = 0;
  bool valid = length < 8;
  for (DWORD i = 0; valid && i < length; ++i) {
    valid = text[i] >= L'0' && text[i] <= L'9';
    port = port * 10 + static_cast<unsigned long>(text[i] - L'0');
  }
  // Seven digits at most fit the buffer, so the sum cannot overflow; 70000 passes the digit test
  // and is refused here.
  if (!valid || port > 65535) {
    std::fputs("Engine driver: CORVANE_ENGINE_DRIVER_PORT is no port number; no driver.\n", stderr);
    return std::nullopt;
  }
  return static_cast<uint16_t>(port);
}

std::unique_ptr<DriverServer> DriverServer::Start(uint16_t port, Host* host) {
  auto server = std::make_unique<DriverServer>(CreationKey(), host);
  if (!server->Listen(port)) {
    std::fprintf(stderr, "Engine driver: cannot listen on 127.0.0.1:%u; no driver.\n",
                 static_cast<unsigned>(port));
    return nullptr;
  }
  server->AnnouncePort();
  server->thread_ = std::thread(&DriverServer::Run, server.get());
  return server;
}

DriverServer::DriverServer(CreationKey /*key*/, Host* host) : host_(host) {}

DriverServer::~DriverServer() {
  // Set before the event, so that the woken thread sees it; sockets and events are closed only
  // after the join, because Run uses them until then.
  stopping_ = true;
  if (wake_event_ != WSA_INVALID_EVENT) {
    WSASetEvent(wake_event_);
  }
  if (thread_.joinable()) {
    thread_.join();
  }
  for (SOCKET socket : {client_, listener_}) {
    if (socket != INVALID_SOCKET) {
      closesocket(socket);
    }
  }
  for (WSAEVENT event : {listener_event_, client_event_, wake_event_}) {
    if (event != WSA_INVALID_EVENT) {
      WSACloseEvent(event);
    }
  }
  if (winsock_started_) {
    WSACleanup();
  }
}

bool DriverServer::Listen(uint16_t port) {
  WSADATA data{};
  winsock_started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  if (!winsock_started_) {
    return false;
  }
  listener_event_ = WSACreateEvent();
  client_event_ = WSACreateEvent();
  wake_event_ = WSACreateEvent();
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener_ == INVALID_SOCKET || listener_event_ == WSA_INVALID_EVENT ||
      client_event_ == WSA_INVALID_EVENT || wake_event_ == WSA_INVALID_EVENT) {
    return false;
  }
  // No other socket may take the port over while the engine holds it.
  const BOOL exclusive = TRUE;
  setsockopt(listener_, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
             sizeof(exclusive));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // With port 0 bind picks a free port, which AnnouncePort reads back. WSAEventSelect also makes
  // the listener non-blocking, so AcceptClient returns at once when nobody waits.
  return bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
         listen(listener_, SOMAXCONN) == 0 &&
         WSAEventSelect(listener_, listener_event_, FD_ACCEPT) == 0;
}

void DriverServer::AnnouncePort() const {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(kPortFileVariable, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return;
  }
  sockaddr_in address{};
  int size = sizeof(address);
  if (getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return;
  }
  // Written whole under a name of its own, then renamed: a reader never sees
  // half a number.
  const std::wstring written = std::wstring(path) + L".part";
  const std::string text = std::to_string(ntohs(address.sin_port)) + "\n";
  const HANDLE file = CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return;
  }
  DWORD done = 0;
  const BOOL wrote = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
  // Closed before the rename: the file was opened without sharing and could not be moved while the
  // handle is open.
  CloseHandle(file);
  if (!wrote || done != text.size() || !MoveFileExW(written.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    std::fputs("Engine driver: cannot write CORVANE_ENGINE_DRIVER_PORT_FILE.\n", stderr);
  }
}

void DriverServer::Run() {
  while (!stopping_) {
    const bool serving = client_ != INVALID_SOCKET;
    // While a client is served the listener is not watched: the next
    // client waits in the backlog. While none is, accept is also tried at
    // every pause, not only on FD_ACCEPT: Wine was seen to record FD_ACCEPT
    // before the connection could be accepted (accept then failed with
    // WSAEWOULDBLOCK) and not to signal that connection again, so the next
    // client was never accepted.
    const WSAEVENT events[] = {wake_event_, serving ? client_event_ : listener_event_};
    const DWORD pause = serving ? WSA_INFINITE : kAcceptRetryMilliseconds;
    // Which event fired does not matter, and a timeout counts as a wake-up too: the pass tries
    // whatever its state allows.
    if (WSAWaitForMultipleEvents(2, events, FALSE, pause, FALSE) == WSA_WAIT_FAILED) {
      return;
    }
    // Reset before stopping_, the overflow flag and the queue are looked at: what a sender adds
    // later sets the event again, whereas a reset after them could wipe out that signal and leave
    // the thread in its infinite wait.
    WSAResetEvent(wake_event_);
    if (stopping_) {
      return;
    }
    if (serving) {
      ServeClient();
    } else {
      AcceptClient();
    }
  }
}

void DriverServer::AcceptClient() {
  WSANETWORKEVENTS happened{};
  WSAEnumNetworkEvents(listener_, listener_event_, &happened);
  const SOCKET client = accept(listener_, nullptr, nullptr);
  if (client == INVALID_SOCKET) {
    return;
  }
  WSAResetEvent(client_event_);
  // An accepted socket inherits the listener's event selection; this replaces it with the client's
  // own and keeps the socket non-blocking.
  if (WSAEventSelect(client, client_event_, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
    closesocket(client);
    return;
  }
  const BOOL no_delay = TRUE;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay),
             sizeof(no_delay));
  client_ = client;
  // Half a frame left by the previous client must not run into the first bytes of this one.
  reader_ = DriverFrameReader();
  const std::vector<uint8_t> hello = host_->DriverHello();
  // Counting up from 1 keeps 0 free for no connection and lets Queue tell a late reply to an
  // earlier client from one to this client.
  const DriverConnection connection = ++last_connection_;
  {
    std::lock_guard<std::mutex> lock(outgoing_mutex_);
    connection_ = connection;
  }
  // Queued before anything else of this connection can be.
  Queue(connection, EncodeDriverDartMessage(kEngineHelloChannel, hello));
  ServeClient();
}

void DriverServer::ServeClient() {
  WSANETWORKEVENTS happened{};
  WSAEnumNetworkEvents(client_, client_event_, &happened);
  bool overflowed = false;
  {
    std::lock_guard<std::mutex> lock(outgoing_mutex_);
    overflowed = overflowed_;
  }
  // Reading comes first, so replies the host queues while it handles a request can go out in the
  // same pass.
  if (overflowed || !ReadAvailable() || !Flush()) {
    DropClient();
  }
}

bool DriverServer::ReadAvailable() {
  uint8_t buffer[64 * 1024];
  for (;;) {
    const int received = recv(client_, reinterpret_cast<char*>(buffer), sizeof(buffer), 0);
    if (received > 0) {
      reader_.Append(buffer, static_cast<size_t>(received));
      if (!DispatchFrames()) {
        return false;
      }
      continue;
    }
    // A drained socket ends the loop and keeps the connection; 0 means the client has closed its
    // side, and that, like any other error, drops it.
    return received == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK;
  }
}

bool DriverServer::DispatchFrames() {
  std::vector<uint8_t> body;
  for (;;) {
    switch (reader_.Next(&body)) {
      case DriverFrameReader::Status::kNeedMore:
        return true;
      case DriverFrameReader::Status::kMalformed:
        return false;
      case DriverFrameReader::Status::kFrame:
        break;
    }
    std::optional<DriverRequest> request = ParseDriverRequest(body);
    if (!request) {
      return false;
    }
    host_->OnDriverRequest(last_connection_, std::move(*request));
  }
}

bool DriverServer::Flush() {
  // Non-blocking sends; the lock is held only for as long as the system
  // takes the bytes.
  std::lock_guard<std::mutex> lock(outgoing_mutex_);
  while (!outgoing_.empty()) {
    const std::vector<uint8_t>& front = outgoing_.front();
    const size_t remaining = front.size() - front_sent_;
    const int sent = send(client_, reinterpret_cast<const char*>(front.data() + front_sent_),
                          static_cast<int>(std::min<size_t>(remaining, INT_MAX)), 0);
    if (sent == SOCKET_ERROR) {
      // A full send buffer is no failure: the rest stays queued until FD_WRITE signals
      // client_event_ again.
      return WSAGetLastError() == WSAEWOULDBLOCK;
    }
    // A send may take part of a frame: if 4 of 10 bytes go, front_sent_ becomes 4 and the next
    // send offers the other 6.
    front_sent_ += static_cast<size_t>(sent);
    outgoing_bytes_ -= static_cast<size_t>(sent);
    if (front_sent_ == front.size()) {
      outgoing_.pop_front();
      front_sent_ = 0;
    }
  }
  return true;
}

void DriverServer::DropClient() {
  closesocket(client_);
  client_ = INVALID_SOCKET;
  std::lock_guard<std::mutex> lock(outgoing_mutex_);
  // From here on Queue refuses frames for the old connection; what was waiting goes too, including
  // the unsent rest of a frame.
  connection_ = 0;
  outgoing_.clear();
  outgoing_bytes_ = 0;
  front_sent_ = 0;
  overflowed_ = false;
}

void DriverServer::Queue(DriverConnection connection, std::optional<std::vector<uint8_t>> frame) {
  if (!frame) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(outgoing_mutex_);
    if (connection == 0 || connection != connection_) {
      return;
    }
    if (outgoing_bytes_ + frame->size() > kBacklogLimit) {
      // The frame itself is discarded; the flag makes ServeClient drop the connection once the
      // thread has been woken below.
      overflowed_ = true;
    } else {
      outgoing_bytes_ += frame->size();
      outgoing_.push_back(std::move(*frame));
    }
  }
  WSASetEvent(wake_event_);
}

void DriverServer::SendReply(DriverConnection connection,
                             uint32_t id,
                             const std::vector<uint8_t>& reply) {
  Queue(connection, EncodeDriverReply(id, reply));
}

void DriverServer::SendToDart(const std::string& channel, const std::vector<uint8_t>& message) {
  // The number is copied and the lock released, because Queue locks the same non-recursive mutex.
  // If the client changes in between, Queue finds another number and drops the message.
  DriverConnection connection = 0;
  {
    std::lock_guard<std::mutex> lock(outgoing_mutex_);
    connection = connection_;
  }
  Queue(connection, EncodeDriverDartMessage(channel, message));
}

}  // namespace flutter
