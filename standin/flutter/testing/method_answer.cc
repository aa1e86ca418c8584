/*
 * Wraps the standard method codec for tests. A call is encoded in one step, and an answer is
 * decoded by letting the codec call a recorder whose three callbacks fill in a MethodAnswer.
 */
#include "testing/method_answer.h"

#include <memory>
#include <utility>

#include "flutter/method_call.h"
#include "flutter/method_result_functions.h"
#include "flutter/standard_method_codec.h"

namespace flutter {

std::vector<uint8_t> EncodeStandardMethodCall(const std::string& method, EncodableValue arguments) {
  const MethodCall<EncodableValue> call(method,
                                        std::make_unique<EncodableValue>(std::move(arguments)));
  return *StandardMethodCodec::GetInstance().EncodeMethodCall(call);
}

MethodAnswer DecodeStandardMethodAnswer(const std::vector<uint8_t>& answer) {
  MethodAnswer decoded;
  MethodResultFunctions<EncodableValue> recorder(
      [&decoded](const EncodableValue* result) {
        decoded.kind = MethodAnswer::Kind::kSuccess;
        // The codec reports a null result without a value, which reaches this callback as a null
        // pointer. Both forms end up as a null EncodableValue.
        decoded.value = result != nullptr ? *result : EncodableValue();
      },
      [&decoded](const std::string& code, const std::string& message,
                 const EncodableValue* details) {
        decoded.kind = MethodAnswer::Kind::kError;
        decoded.error_code = code;
        decoded.error_message = message;
        decoded.value = details != nullptr ? *details : EncodableValue();
      },
      [&decoded] { decoded.kind = MethodAnswer::Kind::kNotImplemented; });
  // An empty answer counts as decoded and sets kNotImplemented. Only bytes the codec rejects lead
  // to the fresh MethodAnswer below, whose kind is kUndecodable by default.
  if (!StandardMethodCodec::GetInstance().DecodeAndProcessResponseEnvelope(
          answer.data(), answer.size(), &recorder)) {
    return MethodAnswer{};
  }
  return decoded;
}

}  // namespace flutter
