#include "engine/answer_faults_message.h"

#include <memory>

#include "flutter/encodable_value.h"
#include "flutter/standard_message_codec.h"

namespace flutter {
namespace {

constexpr char kSecondAnswers[] = "secondAnswers";
constexpr char kUnansweredResults[] = "unansweredResults";

std::optional<int64_t> CountIn(const EncodableMap& map, const char* key) {
  const auto found = map.find(EncodableValue(key));
  if (found == map.end()) {
    return std::nullopt;
  }
  if (const auto* small = std::get_if<int32_t>(&found->second)) {
    return *small;
  }
  if (const auto* large = std::get_if<int64_t>(&found->second)) {
    return *large;
  }
  return std::nullopt;
}

}  // namespace

std::vector<uint8_t> EncodeAnswerFaults(const FlutterStandinAnswerFaults& faults) {
  const EncodableValue map(EncodableMap{
      {EncodableValue(kSecondAnswers), EncodableValue(faults.second_answers)},
      {EncodableValue(kUnansweredResults), EncodableValue(faults.unanswered_results)},
  });
  return *StandardMessageCodec::GetInstance().EncodeMessage(map);
}

std::optional<FlutterStandinAnswerFaults> DecodeAnswerFaults(const std::vector<uint8_t>& message) {
  const std::unique_ptr<EncodableValue> decoded = StandardMessageCodec::GetInstance().DecodeMessage(message);
  const auto* map = decoded != nullptr ? std::get_if<EncodableMap>(decoded.get()) : nullptr;
  if (map == nullptr) {
    return std::nullopt;
  }
  const std::optional<int64_t> second = CountIn(*map, kSecondAnswers);
  const std::optional<int64_t> unanswered = CountIn(*map, kUnansweredResults);
  if (!second || !unanswered) {
    return std::nullopt;
  }
  return FlutterStandinAnswerFaults{*second, *unanswered};
}

}  // namespace flutter
