// The message codec of the standard format: any EncodableValue.
#ifndef FLUTTER_STANDARD_MESSAGE_CODEC_H_
#define FLUTTER_STANDARD_MESSAGE_CODEC_H_

#include <memory>
#include <vector>

#include "flutter/encodable_value.h"
#include "flutter/message_codec.h"
#include "flutter/standard_codec_serializer.h"

namespace flutter {

class StandardMessageCodec : public MessageCodec<EncodableValue> {
 public:
  // One shared codec per serializer; the default serializer when none is
  // given. The instances live until the process ends.
  static const StandardMessageCodec& GetInstance(
      const StandardCodecSerializer* serializer = nullptr);

  explicit StandardMessageCodec(const StandardCodecSerializer* serializer);
  ~StandardMessageCodec() override;

 protected:
  // An empty message is a null value; bytes after the value are refused.
  std::unique_ptr<EncodableValue> DecodeMessageInternal(const uint8_t* binary_message,
                                                        size_t message_size) const override;
  std::unique_ptr<std::vector<uint8_t>> EncodeMessageInternal(
      const EncodableValue& message) const override;

 private:
  const StandardCodecSerializer* serializer_;
};

}  // namespace flutter

#endif  // FLUTTER_STANDARD_MESSAGE_CODEC_H_
