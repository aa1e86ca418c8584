/*
 * Three checks read the same bytes as different kinds of codec input. Bytes that a decoder refuses
 * end that check quietly; accepted ones are encoded, decoded again and compared with the first
 * decoding. Values are compared through SameValue, and a difference reaches Require, which ends
 * the process, so a later check runs only when the earlier ones held. Envelopes are reported
 * through callbacks instead of being returned, so they are first captured by EnvelopeRecorder and
 * rebuilt by Encode.
 */
#include "tests/fuzz/codec_round_trip.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flutter/method_result.h"
#include "flutter/standard_message_codec.h"
#include "flutter/standard_method_codec.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/same_value.h"

namespace corvane::fuzz {
namespace {

using flutter::EncodableValue;

// The input itself is not compared with the encoding, because different bytes may decode to one
// value: a size of 5 can be written as the byte 5 or as 254 followed by a two-byte 5. Only what
// comes after the first decoding has to be stable.
void CheckMessage(const uint8_t* data, size_t size) {
  const auto& codec = flutter::StandardMessageCodec::GetInstance();
  const std::unique_ptr<EncodableValue> value = codec.DecodeMessage(data, size);
  if (!value) {
    return;
  }
  const std::unique_ptr<std::vector<uint8_t>> encoded = codec.EncodeMessage(*value);
  const std::unique_ptr<EncodableValue> again = codec.DecodeMessage(*encoded);
  Require(again != nullptr, "a decoded message does not decode after encoding");
  Require(SameValue(*value, *again), "a message changed in a round trip");
  // Encoding is compared byte for byte here, so it also has to be deterministic for values that
  // SameValue calls equal.
  Require(*codec.EncodeMessage(*again) == *encoded, "a message encodes two ways");
}

void CheckMethodCall(const uint8_t* data, size_t size) {
  const auto& codec = flutter::StandardMethodCodec::GetInstance();
  const auto call = codec.DecodeMethodCall(data, size);
  if (!call) {
    return;
  }
  // The comparison below dereferences this pointer, so a call without arguments has to carry a
  // null EncodableValue, not a null pointer.
  Require(call->arguments() != nullptr, "a decoded call has no arguments value");
  const auto encoded = codec.EncodeMethodCall(*call);
  const auto again = codec.DecodeMethodCall(*encoded);
  Require(again != nullptr, "a decoded call does not decode after encoding");
  Require(again->method_name() == call->method_name(), "a method name changed in a round trip");
  Require(SameValue(*again->arguments(), *call->arguments()),
          "call arguments changed in a round trip");
}

// What one decoding of an answer envelope reported.
struct Envelope {
  enum class Kind { kSuccess, kError, kNotImplemented };
  Kind kind = Kind::kSuccess;
  std::optional<EncodableValue> value;  // success value or error details
  std::string code;
  std::string message;
};

// Reports are collected in a list, not in a single slot, so that CheckEnvelope can tell no report,
// one report and repeated reports apart.
class EnvelopeRecorder : public flutter::MethodResult<EncodableValue> {
 public:
  std::vector<Envelope> reports;

 protected:
  void SuccessInternal(const EncodableValue* result) override {
    reports.push_back({Envelope::Kind::kSuccess, Optional(result), {}, {}});
  }
  void ErrorInternal(const std::string& code, const std::string& message,
                     const EncodableValue* details) override {
    reports.push_back({Envelope::Kind::kError, Optional(details), code, message});
  }
  void NotImplementedInternal() override {
    reports.push_back({Envelope::Kind::kNotImplemented, {}, {}, {}});
  }

 private:
  // Copies the value, so the report stays usable after the callback returns. A null pointer
  // becomes nullopt, which keeps "no value" distinct from a present EncodableValue that holds
  // null.
  static std::optional<EncodableValue> Optional(const EncodableValue* value) {
    return value != nullptr ? std::optional<EncodableValue>(*value) : std::nullopt;
  }
};

// The reverse of EnvelopeRecorder: an absent value goes back to the codec as a null pointer. For
// an empty input the recorder holds kNotImplemented, this returns no bytes, and decoding zero
// bytes reports kNotImplemented again.
std::vector<uint8_t> Encode(const Envelope& envelope) {
  const auto& codec = flutter::StandardMethodCodec::GetInstance();
  const EncodableValue* value = envelope.value ? &*envelope.value : nullptr;
  switch (envelope.kind) {
    case Envelope::Kind::kSuccess:
      return *codec.EncodeSuccessEnvelope(value);
    case Envelope::Kind::kError:
      return *codec.EncodeErrorEnvelope(envelope.code, envelope.message, value);
    case Envelope::Kind::kNotImplemented:
      break;
  }
  return {};  // not implemented travels as an empty answer
}

// Presence of the values is compared before their content, so once the left one is known to exist
// the right one can be dereferenced too.
bool SameEnvelope(const Envelope& lhs, const Envelope& rhs) {
  if (lhs.kind != rhs.kind || lhs.code != rhs.code || lhs.message != rhs.message ||
      lhs.value.has_value() != rhs.value.has_value()) {
    return false;
  }
  return !lhs.value || SameValue(*lhs.value, *rhs.value);
}

void CheckEnvelope(const uint8_t* data, size_t size) {
  const auto& codec = flutter::StandardMethodCodec::GetInstance();
  EnvelopeRecorder first;
  if (!codec.DecodeAndProcessResponseEnvelope(data, size, &first)) {
    Require(first.reports.empty(), "an undecodable envelope was still reported");
    return;
  }
  Require(first.reports.size() == 1, "a decoded envelope was not reported exactly once");
  const std::vector<uint8_t> encoded = Encode(first.reports.front());
  // A fresh recorder, so the count below covers the second decoding alone.
  EnvelopeRecorder second;
  Require(codec.DecodeAndProcessResponseEnvelope(encoded.data(), encoded.size(), &second),
          "a decoded envelope does not decode after encoding");
  Require(second.reports.size() == 1, "a re-encoded envelope was not reported exactly once");
  Require(SameEnvelope(first.reports.front(), second.reports.front()),
          "an envelope changed in a round trip");
}

}  // namespace

void CheckCodecRoundTrips(const uint8_t* data, size_t size) {
  CheckMessage(data, size);
  CheckMethodCall(data, size);
  CheckEnvelope(data, size);
}

}  // namespace corvane::fuzz
