// Byte streams over a buffer in memory: a reader over bytes it does not own
// and a writer that appends to a vector.
#ifndef FLUTTER_BYTE_BUFFER_STREAMS_H_
#define FLUTTER_BYTE_BUFFER_STREAMS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "flutter/byte_streams.h"

namespace flutter {

class ByteBufferStreamReader : public ByteStreamReader {
 public:
  // The bytes must outlive the reader. Null with size 0 is an empty stream.
  ByteBufferStreamReader(const uint8_t* bytes, size_t size);

  uint8_t ReadByte() override;
  void ReadBytes(uint8_t* buffer, size_t length) override;
  void ReadAlignment(uint8_t alignment) override;
  size_t BytesRemaining() const override;
  bool HasFailed() const override;
  void MarkFailed() override;

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t location_ = 0;
  bool failed_ = false;
};

class ByteBufferStreamWriter : public ByteStreamWriter {
 public:
  // Appends to `buffer`, which must outlive the writer. Alignment counts from
  // the start of the buffer, so the buffer should hold only this message.
  explicit ByteBufferStreamWriter(std::vector<uint8_t>* buffer);

  void WriteByte(uint8_t byte) override;
  void WriteBytes(const uint8_t* bytes, size_t length) override;
  void WriteAlignment(uint8_t alignment) override;

 private:
  std::vector<uint8_t>* buffer_;
};

}  // namespace flutter

#endif  // FLUTTER_BYTE_BUFFER_STREAMS_H_
