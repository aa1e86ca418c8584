#include "runner/system_theme.h"

#include <dwmapi.h>

namespace corvane {
namespace {

constexpr DWORD kDarkModeAttribute = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE

}  // namespace

std::optional<bool> PrefersDarkTheme() {
  DWORD light = 0;
  DWORD size = sizeof(light);
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  if (status != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return light == 0;
}

void ApplySystemTheme(HWND window) {
  if (const auto dark = PrefersDarkTheme()) {
    const BOOL value = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kDarkModeAttribute, &value, sizeof(value));
  }
}

}  // namespace corvane
