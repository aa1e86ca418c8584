// How tests steer the simulated core from outside: how long each entry point
// takes (APP_OP_SIM_DELAYS_MS) and what it answers (APP_OP_SIM_RESULTS). Both
// come as lists of "name=value" items separated by commas (settings.h says
// when they are read).
#ifndef CORVANE_STANDIN_APP_OP_CALL_CONTROLS_H_
#define CORVANE_STANDIN_APP_OP_CALL_CONTROLS_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::app_op_sim {

struct CallDelay {
  enum class Kind { kFixed, kRandomRange, kForever };

  Kind kind = Kind::kFixed;
  // kFixed waits `shortest`; kRandomRange picks uniformly in [shortest, longest].
  std::chrono::milliseconds shortest{0};
  std::chrono::milliseconds longest{0};

  bool operator==(const CallDelay&) const = default;
};

// "N", "A-B" with A <= B, or "forever"; nothing for anything else.
std::optional<CallDelay> ParseCallDelay(std::string_view text);

// The delay of one entry point under a delays setting. An item naming the entry
// point wins over "*", and "*" over the built-in default (the main loop runs
// for 50 ms, everything else answers at once). Items whose delay does not parse
// are ignored; when a name appears twice the later item counts.
CallDelay ChooseDelay(std::string_view delays_setting, std::string_view entry_point);

// The raw value a results setting gives an entry point, if any (later items
// win). There is no "*" here: the entry points answer in different kinds.
std::optional<std::string> FindResultSetting(std::string_view results_setting,
                                             std::string_view entry_point);

// A result value for an entry point that answers an int: a decimal number in
// the 32-bit signed range.
std::optional<int32_t> ParseIntResult(std::string_view value);

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_CALL_CONTROLS_H_
