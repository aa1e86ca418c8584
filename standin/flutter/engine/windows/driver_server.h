// The engine driver's listening end: 127.0.0.1 only, one client at a time
// (the next one waits in the listen backlog until the current one has gone),
// frames as engine/driver_frame.h describes them. It runs on a thread of its
// own; incoming messages go to the host, outgoing frames wait in a queue
// that the thread writes out, so no sender ever waits for the client.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_DRIVER_SERVER_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_DRIVER_SERVER_H_

#include <winsock2.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/driver_frame.h"

namespace flutter {

// Names one accepted connection; 0 is none.
using DriverConnection = uint64_t;

class DriverServer {
 public:
  class Host {
   public:
    virtual ~Host() = default;
    // On the driver's thread: a well-formed message of a connection.
    virtual void OnDriverRequest(DriverConnection connection, DriverRequest request) = 0;
    // On the driver's thread: the first message of each connection.
    virtual std::vector<uint8_t> DriverHello() = 0;
  };

  // Frames a client lets pile up unread beyond this cost it the connection.
  static constexpr size_t kBacklogLimit = 64 * 1024 * 1024;

  // The port in CORVANE_ENGINE_DRIVER_PORT, 0 for any free one; none when it
  // is not set or not a port number (which is reported on standard error).
  static std::optional<uint16_t> PortFromEnvironment();

  // Listening, or null (reported on standard error) when it cannot be.
  static std::unique_ptr<DriverServer> Start(uint16_t port, Host* host);

  // Closes the sockets and joins the thread.
  ~DriverServer();

  DriverServer(const DriverServer&) = delete;
  DriverServer& operator=(const DriverServer&) = delete;

  // Any thread. Dropped when that connection has gone.
  void SendReply(DriverConnection connection, uint32_t id, const std::vector<uint8_t>& reply);
  // Any thread. Dropped when no client is connected.
  void SendToDart(const std::string& channel, const std::vector<uint8_t>& message);

 private:
  struct CreationKey {
    explicit CreationKey() = default;
  };

 public:
  DriverServer(CreationKey key, Host* host);

 private:
  bool Listen(uint16_t port);
  // Writes the port listened on into the file CORVANE_ENGINE_DRIVER_PORT_FILE
  // names, when it names one.
  void AnnouncePort() const;
  void Run();
  void AcceptClient();
  void ServeClient();
  // False when the connection must go.
  bool ReadAvailable();
  bool DispatchFrames();
  bool Flush();
  void DropClient();
  void Queue(DriverConnection connection, std::optional<std::vector<uint8_t>> frame);

  Host* const host_;
  bool winsock_started_ = false;
  SOCKET listener_ = INVALID_SOCKET;
  WSAEVENT listener_event_ = WSA_INVALID_EVENT;
  WSAEVENT client_event_ = WSA_INVALID_EVENT;
  WSAEVENT wake_event_ = WSA_INVALID_EVENT;
  std::atomic<bool> stopping_{false};
  std::thread thread_;

  // The driver's thread only.
  SOCKET client_ = INVALID_SOCKET;
  DriverConnection last_connection_ = 0;
  DriverFrameReader reader_;

  std::mutex outgoing_mutex_;
  DriverConnection connection_ = 0;
  std::deque<std::vector<uint8_t>> outgoing_;
  size_t outgoing_bytes_ = 0;
  size_t front_sent_ = 0;
  bool overflowed_ = false;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_DRIVER_SERVER_H_
