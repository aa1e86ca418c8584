/*
 * Encodes a method call as two values in a row, the name and then the arguments, and an answer as
 * an envelope: one leading byte that tells success from error, followed by one value or by three.
 * An answer of no bytes at all means that the method is not implemented. Decoding reads all
 * expected values first and checks the stream once afterwards, before anything is handed to the
 * caller.
 */
#include "flutter/standard_method_codec.h"

#include <utility>
#include <variant>

#include "flutter/byte_buffer_streams.h"
#include "instance_per_serializer.h"

namespace flutter {
namespace {

// These bytes are part of the wire format, so the encoding and decoding sides must agree on them.
constexpr uint8_t kSuccessEnvelope = 0;
constexpr uint8_t kErrorEnvelope = 1;

}  // namespace

const StandardMethodCodec& StandardMethodCodec::GetInstance(
    const StandardCodecSerializer* serializer) {
  return InstancePerSerializer<StandardMethodCodec>(serializer);
}

StandardMethodCodec::StandardMethodCodec(const StandardCodecSerializer* serializer)
    : serializer_(serializer) {}

StandardMethodCodec::~StandardMethodCodec() = default;

std::unique_ptr<MethodCall<EncodableValue>> StandardMethodCodec::DecodeMethodCallInternal(
    const uint8_t* message,
    size_t message_size) const {
  ByteBufferStreamReader stream(message, message_size);
  // Names carry no tag of their own in the bytes: the first value is the name and the second the
  // arguments, so these two reads must stay in the order in which EncodeMethodCallInternal writes.
  EncodableValue method_name = serializer_->ReadValue(&stream);
  auto arguments = std::make_unique<EncodableValue>(serializer_->ReadValue(&stream));
  // Bytes left over mean the sender and this side disagree about the format;
  // guessing which part is the call would be worse than refusing it.
  if (stream.HasFailed() || stream.BytesRemaining() != 0) {
    return nullptr;
  }
  // The name arrives as an ordinary value and could be of another type, such as a number. get_if
  // yields null for that instead of throwing, and the call is refused.
  auto* name = std::get_if<std::string>(&method_name);
  if (name == nullptr) {
    return nullptr;
  }
  return std::make_unique<MethodCall<EncodableValue>>(std::move(*name), std::move(arguments));
}

std::unique_ptr<std::vector<uint8_t>> StandardMethodCodec::EncodeMethodCallInternal(
    const MethodCall<EncodableValue>& method_call) const {
  auto encoded = std::make_unique<std::vector<uint8_t>>();
  ByteBufferStreamWriter stream(encoded.get());
  serializer_->WriteValue(EncodableValue(method_call.method_name()), &stream);
  serializer_->WriteValue(*method_call.arguments(), &stream);
  return encoded;
}

std::unique_ptr<std::vector<uint8_t>> StandardMethodCodec::EncodeSuccessEnvelopeInternal(
    const EncodableValue* result) const {
  auto encoded = std::make_unique<std::vector<uint8_t>>();
  ByteBufferStreamWriter stream(encoded.get());
  stream.WriteByte(kSuccessEnvelope);
  // A success without a result still writes a null value, because the decoder expects one value
  // after the envelope byte. Leaving it out would make the answer unreadable.
  serializer_->WriteValue(result != nullptr ? *result : EncodableValue(), &stream);
  return encoded;
}

std::unique_ptr<std::vector<uint8_t>> StandardMethodCodec::EncodeErrorEnvelopeInternal(
    const std::string& error_code,
    const std::string& error_message,
    const EncodableValue* error_details) const {
  auto encoded = std::make_unique<std::vector<uint8_t>>();
  ByteBufferStreamWriter stream(encoded.get());
  stream.WriteByte(kErrorEnvelope);
  serializer_->WriteValue(EncodableValue(error_code), &stream);
  // An empty error message travels as null, and the decoder turns null back into an empty string.
  // Code, message and details are written even when they hold nothing, since the decoder tells
  // them apart by position alone.
  serializer_->WriteValue(error_message.empty() ? EncodableValue() : EncodableValue(error_message),
                          &stream);
  serializer_->WriteValue(error_details != nullptr ? *error_details : EncodableValue(), &stream);
  return encoded;
}

bool StandardMethodCodec::DecodeAndProcessResponseEnvelopeInternal(
    const uint8_t* response,
    size_t response_size,
    MethodResult<EncodableValue>* result) const {
  if (response == nullptr || response_size == 0) {
    result->NotImplemented();
    return true;
  }
  ByteBufferStreamReader stream(response, response_size);
  const uint8_t envelope = stream.ReadByte();
  if (envelope == kSuccessEnvelope) {
    EncodableValue value = serializer_->ReadValue(&stream);
    if (stream.HasFailed() || stream.BytesRemaining() != 0) {
      return false;
    }
    // A null value is reported through the overload without a result, so a handler can't tell an
    // explicit null from no result.
    if (value.IsNull()) {
      result->Success();
    } else {
      result->Success(value);
    }
    return true;
  }
  if (envelope != kErrorEnvelope) {
    return false;
  }
  EncodableValue code = serializer_->ReadValue(&stream);
  EncodableValue message = serializer_->ReadValue(&stream);
  EncodableValue details = serializer_->ReadValue(&stream);
  if (stream.HasFailed() || stream.BytesRemaining() != 0) {
    return false;
  }
  const auto* code_text = std::get_if<std::string>(&code);
  const auto* message_text = std::get_if<std::string>(&message);
  // The code must be a string, while the message may be a string or null. A message of another
  // type makes the whole envelope invalid, and result is then left uncalled.
  if (code_text == nullptr || (message_text == nullptr && !message.IsNull())) {
    return false;
  }
  const std::string message_or_empty = message_text != nullptr ? *message_text : std::string();
  if (details.IsNull()) {
    result->Error(*code_text, message_or_empty);
  } else {
    result->Error(*code_text, message_or_empty, details);
  }
  return true;
}

}  // namespace flutter
