/*
 * Turns one EncodableValue into bytes and back by running a stream writer or reader through the
 * serializer the codec was built with. Decoding accepts a buffer only when it holds exactly one
 * whole value.
 */
#include "flutter/standard_message_codec.h"

#include "flutter/byte_buffer_streams.h"
#include "instance_per_serializer.h"

namespace flutter {

const StandardMessageCodec& StandardMessageCodec::GetInstance(
    const StandardCodecSerializer* serializer) {
  return InstancePerSerializer<StandardMessageCodec>(serializer);
}

StandardMessageCodec::StandardMessageCodec(const StandardCodecSerializer* serializer)
    : serializer_(serializer) {}

StandardMessageCodec::~StandardMessageCodec() = default;

std::unique_ptr<EncodableValue> StandardMessageCodec::DecodeMessageInternal(
    const uint8_t* binary_message,
    size_t message_size) const {
  // A message of no bytes stands for null and decodes to a null EncodableValue. The null pointer
  // returned further down means something else: the bytes were not a valid message.
  if (binary_message == nullptr || message_size == 0) {
    return std::make_unique<EncodableValue>();
  }
  ByteBufferStreamReader stream(binary_message, message_size);
  auto value = std::make_unique<EncodableValue>(serializer_->ReadValue(&stream));
  if (stream.HasFailed() || stream.BytesRemaining() != 0) {
    return nullptr;
  }
  return value;
}

std::unique_ptr<std::vector<uint8_t>> StandardMessageCodec::EncodeMessageInternal(
    const EncodableValue& message) const {
  auto encoded = std::make_unique<std::vector<uint8_t>>();
  ByteBufferStreamWriter stream(encoded.get());
  serializer_->WriteValue(message, &stream);
  return encoded;
}

}  // namespace flutter
