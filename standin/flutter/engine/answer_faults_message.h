// The engine's answer to a message on "standin/engine": the answers that
// went wrong so far (see flutter_standin_answers.h), as a standard-codec map.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_ANSWER_FAULTS_MESSAGE_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_ANSWER_FAULTS_MESSAGE_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "flutter_standin_answers.h"

namespace flutter {

std::vector<uint8_t> EncodeAnswerFaults(const FlutterStandinAnswerFaults& faults);

// Nothing when `message` is not such a map.
std::optional<FlutterStandinAnswerFaults> DecodeAnswerFaults(const std::vector<uint8_t>& message);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_ANSWER_FAULTS_MESSAGE_H_
