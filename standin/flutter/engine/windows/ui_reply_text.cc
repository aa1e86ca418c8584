/*
 * Turns the encoded reply to a method call into a short text for display. DescribeReply has the
 * codec decode the envelope and call one of three callbacks, each of which writes the same local
 * string; ValueText words the value of a success.
 */
#include "engine/windows/ui_reply_text.h"

#include <cstdio>
#include <type_traits>
#include <variant>

#include "flutter/encodable_value.h"
#include "flutter/method_result_functions.h"
#include "flutter/standard_method_codec.h"

namespace flutter {
namespace {

std::string ValueText(const EncodableValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Kind = std::decay_t<decltype(held)>;
        // The visitor is compiled once per held type, and if constexpr drops the branches that
        // would not compile for it.
        if constexpr (std::is_same_v<Kind, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<Kind, bool>) {
          return held ? "true" : "false";
        } else if constexpr (std::is_same_v<Kind, int32_t> || std::is_same_v<Kind, int64_t>) {
          return std::to_string(held);
        } else if constexpr (std::is_same_v<Kind, double>) {
          char text[32];
          // Six significant digits at most, so 32 bytes are enough: 1234567.0 becomes 1.23457e+06.
          std::snprintf(text, sizeof(text), "%g", held);
          return text;
        } else if constexpr (std::is_same_v<Kind, std::string>) {
          return held;
        } else if constexpr (std::is_same_v<Kind, EncodableList>) {
          return "(a list)";
        } else if constexpr (std::is_same_v<Kind, EncodableMap>) {
          return "(a map)";
        } else {
          return "(a typed list)";
        }
      },
      static_cast<const EncodableVariant&>(value));
}

}  // namespace

std::string DescribeReply(const std::vector<uint8_t>& reply) {
  // An empty reply carries no envelope to decode; in Flutter it means that no handler implemented
  // the method.
  if (reply.empty()) {
    return "not implemented";
  }
  std::string text;
  MethodResultFunctions<EncodableValue> describe(
      [&text](const EncodableValue* result) {
        text = result == nullptr || result->IsNull() ? "ok" : "ok " + ValueText(*result);
      },
      [&text](const std::string& code, const std::string& message, const EncodableValue*) {
        text = "error " + code + ": " + message;
      },
      [&text] { text = "not implemented"; });
  // The callback runs inside this call, so text is already set when it returns true.
  if (!StandardMethodCodec::GetInstance().DecodeAndProcessResponseEnvelope(
          reply.data(), reply.size(), &describe)) {
    return "unreadable reply";
  }
  return text;
}

}  // namespace flutter
