/*
 * Expands CORVANE_MODEL_CALLS into a switch, a chain of comparisons and an array, so a new row in
 * that list reaches all three without an edit here.
 */
#include "standin/task_scheduler/model_call.h"

namespace corvane::standin {

const char* ModelCallName(ModelCall call) {
  switch (call) {
#define CORVANE_MODEL_CALL_CASE(name, text) \
  case ModelCall::k##name:                  \
    return text;
    CORVANE_MODEL_CALLS(CORVANE_MODEL_CALL_CASE)
#undef CORVANE_MODEL_CALL_CASE
  }
  // Reached only by a value outside the enumerators, such as a cast integer, since every row has
  // its case.
  return "unknown call";
}

// Matches the enumerator exactly, including case, and not the report text: "GetTask" is found,
// "ITaskFolder::GetTask" is not.
std::optional<ModelCall> ModelCallFromName(std::string_view name) {
#define CORVANE_MODEL_CALL_MATCH(enumerator, text) \
  if (name == #enumerator) {                       \
    return ModelCall::k##enumerator;               \
  }
  CORVANE_MODEL_CALLS(CORVANE_MODEL_CALL_MATCH)
#undef CORVANE_MODEL_CALL_MATCH
  return std::nullopt;
}

const std::array<ModelCall, kModelCallCount>& AllModelCalls() {
  static const std::array<ModelCall, kModelCallCount> calls = {
#define CORVANE_MODEL_CALL_ELEMENT(name, text) ModelCall::k##name,
      CORVANE_MODEL_CALLS(CORVANE_MODEL_CALL_ELEMENT)
#undef CORVANE_MODEL_CALL_ELEMENT
  };
  return calls;
}

}  // namespace corvane::standin
