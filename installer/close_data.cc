#include "installer/close_data.h"

#include "installer/program_path.h"

namespace corvane {
namespace {

// A whole number within the bounds, digits only: "1 x", "+5", " 5" and
// "5s" are none.
std::optional<long> Seconds(const std::wstring& text) {
  if (text.empty() || text.size() > 3) {
    return std::nullopt;
  }
  long seconds = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') {
      return std::nullopt;
    }
    seconds = seconds * 10 + (c - L'0');
  }
  if (seconds < kFewestCloseWaitSeconds || seconds > kMostCloseWaitSeconds) {
    return std::nullopt;
  }
  return seconds;
}

}  // namespace

std::optional<CloseData> ReadCloseData(const std::wstring& text) {
  const size_t bar = text.find(L'|');
  CloseData data;
  data.program = text.substr(0, bar);
  if (!IsAbsolutePath(data.program)) {
    return std::nullopt;
  }
  const std::optional<long> seconds = bar == std::wstring::npos ? std::nullopt : Seconds(text.substr(bar + 1));
  data.seconds = seconds.value_or(kDefaultCloseWaitSeconds);
  data.seconds_defaulted = !seconds;
  return data;
}

}  // namespace corvane
