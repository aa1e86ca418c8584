/*
 * Turns driver messages into length-prefixed byte frames and back. When receiving, Append collects
 * raw bytes, Next cuts out one body at a time, and a Parse function splits that body into id,
 * channel and message. When sending, the Encode functions share one builder and differ in the id
 * they pass and in whether a channel is written. Id 0 tells a message towards Dart from a reply,
 * and the frame limit is checked in both directions.
 */
#include "engine/driver_frame.h"

#include <utility>

namespace flutter {
namespace {

constexpr size_t kLengthSize = 4;
constexpr size_t kIdSize = 4;
constexpr size_t kChannelLengthSize = 2;

// Built byte by byte, so neither the host's byte order nor alignment matters: 01 02 00 00 gives
// 513. The caller must have checked that four bytes are there.
uint32_t ReadUint32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint16_t ReadUint16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void AppendUint32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

void AppendUint16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// The id, and when given a channel with its length, then the bytes, behind
// the frame's length.
std::optional<std::vector<uint8_t>> EncodeFrame(uint32_t id,
                                                const std::string* channel,
                                                const std::vector<uint8_t>& bytes) {
  // The declared length leaves out its own four bytes: a 3-byte message on channel "ab" gives 4 +
  // 3 + 2 + 2 = 11, in a frame of 15 bytes.
  size_t body_size = kIdSize + bytes.size();
  if (channel != nullptr) {
    // Must precede the 16-bit cast below, which would cut a longer name's length and make the
    // reader end the channel too early.
    if (channel->size() > kDriverChannelLimit) {
      return std::nullopt;
    }
    body_size += kChannelLengthSize + channel->size();
  }
  if (body_size > kDriverFrameLimit) {
    return std::nullopt;
  }
  std::vector<uint8_t> frame;
  frame.reserve(kLengthSize + body_size);
  AppendUint32(frame, static_cast<uint32_t>(body_size));
  AppendUint32(frame, id);
  if (channel != nullptr) {
    AppendUint16(frame, static_cast<uint16_t>(channel->size()));
    frame.insert(frame.end(), channel->begin(), channel->end());
  }
  frame.insert(frame.end(), bytes.begin(), bytes.end());
  return frame;
}

// Reads channel length and channel at `offset`; the rest is the message.
bool ReadChannelAndMessage(const std::vector<uint8_t>& body,
                           size_t offset,
                           std::string* channel,
                           std::vector<uint8_t>* message) {
  // Also keeps the subtraction below from wrapping, since channel_start cannot exceed the body's
  // size after this.
  if (body.size() < offset + kChannelLengthSize) {
    return false;
  }
  const size_t channel_size = ReadUint16(body.data() + offset);
  const size_t channel_start = offset + kChannelLengthSize;
  // A channel that exactly fills the rest is accepted and leaves an empty message.
  if (channel_size > body.size() - channel_start) {
    return false;
  }
  channel->assign(body.begin() + static_cast<std::ptrdiff_t>(channel_start),
                  body.begin() + static_cast<std::ptrdiff_t>(channel_start + channel_size));
  message->assign(body.begin() + static_cast<std::ptrdiff_t>(channel_start + channel_size),
                  body.end());
  return true;
}

}  // namespace

void DriverFrameReader::Append(const uint8_t* data, size_t size) {
  // Consumed bytes are dropped only once they are the larger part, so the
  // buffer is not shifted for every frame.
  if (consumed_ > 0 && consumed_ >= buffer_.size() / 2) {
    // With 100 bytes buffered and 60 consumed, the 40 unread ones move to the front, so the offset
    // has to return to 0 with them.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed_));
    consumed_ = 0;
  }
  buffer_.insert(buffer_.end(), data, data + size);
}

// The body is copied out, so a later Append does not disturb it. One Append may complete several
// frames, so callers repeat this until it stops returning kFrame.
DriverFrameReader::Status DriverFrameReader::Next(std::vector<uint8_t>* body) {
  if (malformed_) {
    return Status::kMalformed;
  }
  const size_t available = buffer_.size() - consumed_;
  if (available < kLengthSize) {
    return Status::kNeedMore;
  }
  const size_t declared = ReadUint32(buffer_.data() + consumed_);
  // Tested as soon as the length is readable, so an oversized frame is refused without waiting for
  // its body.
  if (declared > kDriverFrameLimit) {
    malformed_ = true;
    return Status::kMalformed;
  }
  // Nothing is consumed here, so the same length is read again after the next Append.
  if (available - kLengthSize < declared) {
    return Status::kNeedMore;
  }
  const auto start = buffer_.begin() + static_cast<std::ptrdiff_t>(consumed_ + kLengthSize);
  body->assign(start, start + static_cast<std::ptrdiff_t>(declared));
  consumed_ += kLengthSize + declared;
  return Status::kFrame;
}

std::optional<DriverRequest> ParseDriverRequest(const std::vector<uint8_t>& body) {
  if (body.size() < kIdSize + kChannelLengthSize) {
    return std::nullopt;
  }
  DriverRequest request;
  request.id = ReadUint32(body.data());
  // Id 0 is refused because a reply carrying it would read as a message towards Dart.
  if (request.id == 0 ||
      !ReadChannelAndMessage(body, kIdSize, &request.channel, &request.message)) {
    return std::nullopt;
  }
  return request;
}

std::optional<DriverEngineFrame> ParseDriverEngineFrame(const std::vector<uint8_t>& body) {
  if (body.size() < kIdSize) {
    return std::nullopt;
  }
  DriverEngineFrame frame;
  frame.id = ReadUint32(body.data());
  // Everything after a nonzero id is the reply, which may be empty.
  if (frame.id != 0) {
    frame.bytes.assign(body.begin() + kIdSize, body.end());
    return frame;
  }
  if (!ReadChannelAndMessage(body, kIdSize, &frame.channel, &frame.bytes)) {
    return std::nullopt;
  }
  return frame;
}

std::optional<std::vector<uint8_t>> EncodeDriverRequest(uint32_t id,
                                                        const std::string& channel,
                                                        const std::vector<uint8_t>& message) {
  return EncodeFrame(id, &channel, message);
}

std::optional<std::vector<uint8_t>> EncodeDriverReply(uint32_t id,
                                                      const std::vector<uint8_t>& reply) {
  return EncodeFrame(id, nullptr, reply);
}

std::optional<std::vector<uint8_t>> EncodeDriverDartMessage(const std::string& channel,
                                                            const std::vector<uint8_t>& message) {
  return EncodeFrame(0, &channel, message);
}

}  // namespace flutter
