// The wire format of the engine driver: frames of a 4-byte little-endian
// length and that many bytes, in both directions.
//
//   client to engine:  id (4, LE, not 0) | channel length (2, LE) | channel | message
//   engine to client:  id (4, LE)        | reply bytes                    (a reply)
//                      0 (4)             | channel length | channel | message   (towards Dart)
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_DRIVER_FRAME_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_DRIVER_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flutter {

// No frame body may be longer; a peer that declares more is not speaking
// the protocol.
inline constexpr size_t kDriverFrameLimit = 16 * 1024 * 1024;
inline constexpr size_t kDriverChannelLimit = 0xFFFF;

// A message from the client, as the Dart side would send it.
struct DriverRequest {
  uint32_t id = 0;
  std::string channel;
  std::vector<uint8_t> message;
};

// What the engine sends: a reply (id not 0, no channel) or a message towards
// Dart (id 0).
struct DriverEngineFrame {
  uint32_t id = 0;
  std::string channel;
  std::vector<uint8_t> bytes;
};

// Cuts a connection's byte stream into frame bodies.
class DriverFrameReader {
 public:
  enum class Status { kNeedMore, kFrame, kMalformed };

  void Append(const uint8_t* data, size_t size);

  // The next complete frame's body; kMalformed (for good) once a frame
  // declares more than kDriverFrameLimit bytes.
  Status Next(std::vector<uint8_t>* body);

 private:
  std::vector<uint8_t> buffer_;
  size_t consumed_ = 0;
  bool malformed_ = false;
};

// Null for a body shorter than its header, an id of 0 or a channel running
// past the end.
std::optional<DriverRequest> ParseDriverRequest(const std::vector<uint8_t>& body);
// Null for a body without an id, or a message towards Dart whose channel
// runs past the end.
std::optional<DriverEngineFrame> ParseDriverEngineFrame(const std::vector<uint8_t>& body);

// Whole frames, length included. Null when the channel name or the frame
// would exceed its limit.
std::optional<std::vector<uint8_t>> EncodeDriverRequest(uint32_t id,
                                                        const std::string& channel,
                                                        const std::vector<uint8_t>& message);
std::optional<std::vector<uint8_t>> EncodeDriverReply(uint32_t id,
                                                      const std::vector<uint8_t>& reply);
std::optional<std::vector<uint8_t>> EncodeDriverDartMessage(const std::string& channel,
                                                            const std::vector<uint8_t>& message);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_DRIVER_FRAME_H_
