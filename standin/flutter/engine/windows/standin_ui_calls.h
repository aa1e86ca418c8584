// The everyday calls of the stand-in user interface: which method of
// "com.tidewell.app/vpn" each button sends, and with which arguments.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_STANDIN_UI_CALLS_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_STANDIN_UI_CALLS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flutter {

inline constexpr char kVpnChannel[] = "com.tidewell.app/vpn";

struct UiButton {
  int control_id;
  const wchar_t* label;
};

// In the order they are shown.
const std::vector<UiButton>& UiButtons();

// The method call (standard method codec) a button sends; none for an
// unknown control. Built at the click, so "init" names the system as it is.
std::optional<std::vector<uint8_t>> EncodeUiCall(int control_id);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_STANDIN_UI_CALLS_H_
