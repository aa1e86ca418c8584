#include "standin/app_op/call_controls.h"

#include <charconv>
#include <limits>

namespace corvane::app_op_sim {

namespace {

constexpr std::string_view kWildcard = "*";
constexpr std::string_view kMainLoop = "op_tunnel_and_proxy_loop";
constexpr std::chrono::milliseconds kMainLoopDefault{50};
// Anything longer is meant as "forever", which says so; the bound keeps clock
// arithmetic on the delay far from overflow.
constexpr int64_t kLongestDelayMs = 1'000'000'000;

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Calls visit(name, value) for each well-formed item, in order.
template <typename Visitor>
void ForEachItem(std::string_view setting, Visitor visit) {
  while (!setting.empty()) {
    const size_t comma = setting.find(',');
    const std::string_view item = setting.substr(0, comma);
    setting = comma == std::string_view::npos ? std::string_view() : setting.substr(comma + 1);
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos) {
      continue;
    }
    const std::string_view name = Trim(item.substr(0, equals));
    if (!name.empty()) {
      visit(name, Trim(item.substr(equals + 1)));
    }
  }
}

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::chrono::milliseconds> ParseMilliseconds(std::string_view text) {
  // Digits only: from_chars would also take a leading minus.
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return std::nullopt;
  }
  std::optional<int64_t> value = ParseWhole<int64_t>(text);
  if (!value || *value > kLongestDelayMs) {
    return std::nullopt;
  }
  return std::chrono::milliseconds(*value);
}

}  // namespace

std::optional<CallDelay> ParseCallDelay(std::string_view text) {
  text = Trim(text);
  if (text == "forever") {
    return CallDelay{CallDelay::Kind::kForever, {}, {}};
  }
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    std::optional<std::chrono::milliseconds> fixed = ParseMilliseconds(text);
    if (!fixed) {
      return std::nullopt;
    }
    return CallDelay{CallDelay::Kind::kFixed, *fixed, *fixed};
  }
  const std::optional<std::chrono::milliseconds> shortest =
      ParseMilliseconds(Trim(text.substr(0, dash)));
  const std::optional<std::chrono::milliseconds> longest =
      ParseMilliseconds(Trim(text.substr(dash + 1)));
  if (!shortest || !longest || *shortest > *longest) {
    return std::nullopt;
  }
  return CallDelay{CallDelay::Kind::kRandomRange, *shortest, *longest};
}

CallDelay ChooseDelay(std::string_view delays_setting, std::string_view entry_point) {
  std::optional<CallDelay> named;
  std::optional<CallDelay> wildcard;
  ForEachItem(delays_setting, [&](std::string_view name, std::string_view value) {
    if (name != entry_point && name != kWildcard) {
      return;
    }
    std::optional<CallDelay> delay = ParseCallDelay(value);
    if (!delay) {
      return;
    }
    (name == entry_point ? named : wildcard) = delay;
  });
  if (named) {
    return *named;
  }
  if (wildcard) {
    return *wildcard;
  }
  if (entry_point == kMainLoop) {
    return CallDelay{CallDelay::Kind::kFixed, kMainLoopDefault, kMainLoopDefault};
  }
  return CallDelay{};
}

std::optional<std::string> FindResultSetting(std::string_view results_setting,
                                             std::string_view entry_point) {
  std::optional<std::string> found;
  ForEachItem(results_setting, [&](std::string_view name, std::string_view value) {
    if (name == entry_point) {
      found = std::string(value);
    }
  });
  return found;
}

std::optional<int32_t> ParseIntResult(std::string_view value) {
  return ParseWhole<int32_t>(Trim(value));
}

}  // namespace corvane::app_op_sim
