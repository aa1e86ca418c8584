// The user's app theme, as the title bar follows it.
#ifndef CORVANE_RUNNER_SYSTEM_THEME_H_
#define CORVANE_RUNNER_SYSTEM_THEME_H_

#include <windows.h>

#include <optional>

namespace corvane {

// Whether apps should use the dark theme: true when "AppsUseLightTheme" of
// the current user is 0, false for any other value, nothing when the value
// is missing or not a DWORD.
std::optional<bool> PrefersDarkTheme();

// Sets the window's dark-mode title bar from PrefersDarkTheme; leaves it
// alone when the theme cannot be read.
void ApplySystemTheme(HWND window);

}  // namespace corvane

#endif  // CORVANE_RUNNER_SYSTEM_THEME_H_
