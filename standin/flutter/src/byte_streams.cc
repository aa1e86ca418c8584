/*
 * Turns fixed-width numbers into little-endian bytes and back, using the ReadBytes and WriteBytes
 * of the stream at hand. Signed and floating-point values pass through an unsigned integer of the
 * same width, which keeps their bits as they are. The reader also keeps the nesting depth that
 * bounds recursive decoding.
 */
#include "flutter/byte_streams.h"

#include <bit>

namespace flutter {
namespace {

// Assembled byte by byte so the result does not depend on the host's order.
template <typename Unsigned>
Unsigned ReadLittleEndian(ByteStreamReader* stream) {
  uint8_t bytes[sizeof(Unsigned)] = {};
  stream->ReadBytes(bytes, sizeof(Unsigned));
  Unsigned value = 0;
  for (size_t i = sizeof(Unsigned); i > 0; --i) {
    // Runs from the last byte, the most significant: 2C 01 00 00 gives 0, 0, 1 and then 0x12C,
    // which is 300.
    value = static_cast<Unsigned>(value << 8) | bytes[i - 1];
  }
  return value;
}

template <typename Unsigned>
void WriteLittleEndian(Unsigned value, ByteStreamWriter* stream) {
  uint8_t bytes[sizeof(Unsigned)];
  for (size_t i = 0; i < sizeof(Unsigned); ++i) {
    bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  }
  stream->WriteBytes(bytes, sizeof(Unsigned));
}

}  // namespace

int32_t ByteStreamReader::ReadInt32() {
  return static_cast<int32_t>(ReadLittleEndian<uint32_t>(this));
}

int64_t ByteStreamReader::ReadInt64() {
  return static_cast<int64_t>(ReadLittleEndian<uint64_t>(this));
}

float ByteStreamReader::ReadFloat() {
  return std::bit_cast<float>(ReadLittleEndian<uint32_t>(this));
}

double ByteStreamReader::ReadDouble() {
  return std::bit_cast<double>(ReadLittleEndian<uint64_t>(this));
}

bool ByteStreamReader::EnterNestedValue() {
  // A refusal leaves the depth as it was, so LeaveNestedValue belongs only after a call that
  // returned true.
  if (nesting_depth_ >= kMaxNestingDepth) {
    MarkFailed();
    return false;
  }
  ++nesting_depth_;
  return true;
}

void ByteStreamReader::LeaveNestedValue() {
  --nesting_depth_;
}

void ByteStreamWriter::WriteInt32(int32_t value) {
  WriteLittleEndian(static_cast<uint32_t>(value), this);
}

void ByteStreamWriter::WriteInt64(int64_t value) {
  WriteLittleEndian(static_cast<uint64_t>(value), this);
}

void ByteStreamWriter::WriteFloat(float value) {
  WriteLittleEndian(std::bit_cast<uint32_t>(value), this);
}

void ByteStreamWriter::WriteDouble(double value) {
  WriteLittleEndian(std::bit_cast<uint64_t>(value), this);
}

}  // namespace flutter
