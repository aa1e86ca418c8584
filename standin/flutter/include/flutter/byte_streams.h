// The byte streams the standard codec reads from and writes to. Numbers are
// little-endian; alignment is counted from the start of the message.
#ifndef FLUTTER_BYTE_STREAMS_H_
#define FLUTTER_BYTE_STREAMS_H_

#include <cstddef>
#include <cstdint>

namespace flutter {

// A reader never reads past its end: a read that does not fit marks the
// stream failed and yields zeros, and every later read yields zeros too. The
// decoder checks HasFailed() once at the end instead of after every byte.
class ByteStreamReader {
 public:
  ByteStreamReader() = default;
  virtual ~ByteStreamReader() = default;

  ByteStreamReader(const ByteStreamReader&) = delete;
  ByteStreamReader& operator=(const ByteStreamReader&) = delete;

  virtual uint8_t ReadByte() = 0;
  virtual void ReadBytes(uint8_t* buffer, size_t length) = 0;
  // Skips the padding that puts the next read on a multiple of `alignment`.
  virtual void ReadAlignment(uint8_t alignment) = 0;

  // What is left to read. A decoder compares a length it was told with this
  // before it allocates anything of that length.
  virtual size_t BytesRemaining() const = 0;
  virtual bool HasFailed() const = 0;
  virtual void MarkFailed() = 0;

  int32_t ReadInt32();
  int64_t ReadInt64();
  float ReadFloat();
  double ReadDouble();

  // Values nest inside lists and maps; a message that nests deeper than this
  // is refused so that reading it cannot exhaust the stack.
  static constexpr size_t kMaxNestingDepth = 128;

  // Called around the reading of every value. Enter returns false, and marks
  // the stream failed, when the value would nest too deeply; Leave is due
  // only after an Enter that returned true.
  bool EnterNestedValue();
  void LeaveNestedValue();

 private:
  size_t nesting_depth_ = 0;
};

class ByteStreamWriter {
 public:
  ByteStreamWriter() = default;
  virtual ~ByteStreamWriter() = default;

  ByteStreamWriter(const ByteStreamWriter&) = delete;
  ByteStreamWriter& operator=(const ByteStreamWriter&) = delete;

  virtual void WriteByte(uint8_t byte) = 0;
  virtual void WriteBytes(const uint8_t* bytes, size_t length) = 0;
  // Writes zero bytes until the next write starts on a multiple of
  // `alignment`.
  virtual void WriteAlignment(uint8_t alignment) = 0;

  void WriteInt32(int32_t value);
  void WriteInt64(int64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
};

}  // namespace flutter

#endif  // FLUTTER_BYTE_STREAMS_H_
