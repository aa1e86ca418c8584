// What corvane.wxs hands the close action: "<installed corvane.exe>|<seconds>".
// The path comes first and ends at the first "|", which no Windows path
// holds, so that whatever a deployment sets CLOSE_WAIT_SECONDS to cannot
// move where the path begins or ends.
#ifndef CORVANE_INSTALLER_CLOSE_DATA_H_
#define CORVANE_INSTALLER_CLOSE_DATA_H_

#include <optional>
#include <string>

namespace corvane {

// How long a running Corvane gets to end after it was asked to close: its
// shutdown switches the tunnel off and lets the core exit, which can take a
// few seconds. CLOSE_WAIT_SECONDS may set another, a whole number from
// kFewestCloseWaitSeconds to kMostCloseWaitSeconds.
inline constexpr long kDefaultCloseWaitSeconds = 30;
inline constexpr long kFewestCloseWaitSeconds = 1;
inline constexpr long kMostCloseWaitSeconds = 600;

struct CloseData {
  std::wstring program;
  long seconds = kDefaultCloseWaitSeconds;
  // The seconds given were not such a number (or none were given), and the
  // default holds.
  bool seconds_defaulted = false;

  bool operator==(const CloseData&) const = default;
};

// Nothing when the path is missing or not absolute (a drive's or a
// share's): a relative one would be compared against whatever folder the
// process that looks runs in.
std::optional<CloseData> ReadCloseData(const std::wstring& text);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_CLOSE_DATA_H_
