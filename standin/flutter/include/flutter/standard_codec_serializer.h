// Reading and writing single values in the standard message format. Both the
// message codec and the method codec build on it; a subclass may add types of
// its own by overriding ReadValueOfType and WriteValue.
#ifndef FLUTTER_STANDARD_CODEC_SERIALIZER_H_
#define FLUTTER_STANDARD_CODEC_SERIALIZER_H_

#include <cstddef>
#include <cstdint>

#include "flutter/byte_streams.h"
#include "flutter/encodable_value.h"

namespace flutter {

class StandardCodecSerializer {
 public:
  virtual ~StandardCodecSerializer() = default;

  StandardCodecSerializer(const StandardCodecSerializer&) = delete;
  StandardCodecSerializer& operator=(const StandardCodecSerializer&) = delete;

  static const StandardCodecSerializer& GetInstance();

  // One value, type byte first. When the bytes do not make a value the
  // stream is marked failed and the result is null; callers decide by
  // stream->HasFailed(), not by the value.
  EncodableValue ReadValue(ByteStreamReader* stream) const;

  virtual void WriteValue(const EncodableValue& value, ByteStreamWriter* stream) const;

 protected:
  StandardCodecSerializer() = default;

  // The value that follows a type byte. Fails the stream for a type it does
  // not know.
  virtual EncodableValue ReadValueOfType(uint8_t type, ByteStreamReader* stream) const;

  // A length: one byte below 254; 254 and a 16-bit length; 255 and a 32-bit
  // length.
  size_t ReadSize(ByteStreamReader* stream) const;
  void WriteSize(size_t size, ByteStreamWriter* stream) const;
};

}  // namespace flutter

#endif  // FLUTTER_STANDARD_CODEC_SERIALIZER_H_
