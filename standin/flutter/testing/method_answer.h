// Helpers for tests that play the Dart side of a method channel with the
// standard method codec: encode a call, read back the answer.
//
//   const auto id = engine.Deliver("some/channel", flutter::EncodeStandardMethodCall("on", args));
//   const auto answer = flutter::DecodeStandardMethodAnswer(*engine.WaitForResponse(id));
//   EXPECT_EQ(answer.kind, flutter::MethodAnswer::Kind::kError);
//   EXPECT_EQ(answer.error_code, "already_tunnel_on");
#ifndef CORVANE_STANDIN_FLUTTER_TESTING_METHOD_ANSWER_H_
#define CORVANE_STANDIN_FLUTTER_TESTING_METHOD_ANSWER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "flutter/encodable_value.h"

namespace flutter {

struct MethodAnswer {
  enum class Kind {
    kSuccess,
    kError,
    // The empty answer.
    kNotImplemented,
    // Bytes that are no answer of the standard method codec.
    kUndecodable,
  };

  Kind kind = Kind::kUndecodable;
  // The success result, or the error details; null when there was none.
  EncodableValue value;
  std::string error_code;
  std::string error_message;
};

std::vector<uint8_t> EncodeStandardMethodCall(const std::string& method,
                                              EncodableValue arguments = EncodableValue());

MethodAnswer DecodeStandardMethodAnswer(const std::vector<uint8_t>& answer);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_TESTING_METHOD_ANSWER_H_
