// Window geometry and the close rule at the display's DPI. Run by
// dpi_cases.sh in a Wine prefix of its own with the DPI set through the
// registry; CTest does not list it (it fails without the DPI named).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/host_process.h"

namespace corvane::testing {
namespace {

int ConfiguredDpi() {
  char value[16] = {};
  if (GetEnvironmentVariableA("CORVANE_E2E_DPI", value, sizeof(value)) == 0) {
    return 0;
  }
  return std::atoi(value);
}

TEST(HostDpiTest, TheWindowScalesToTheMonitorAndClosesByLogicalHeight) {
  const int dpi = ConfiguredDpi();
  ASSERT_NE(dpi, 0) << "runs with CORVANE_E2E_DPI set, in a prefix configured for it (dpi_cases.sh)";
  // Physical pixels of the host's window, not coordinates scaled for a
  // process that knows nothing of DPI.
  SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const double scale = dpi / 96.0;
  const auto scaled = [scale](int logical) { return static_cast<int>(logical * scale); };

  InstallFolder folder;
  auto host = HostProcess::Start(folder);
  ASSERT_TRUE(host);
  const HWND window = host->WaitForWindow(true);
  ASSERT_NE(window, nullptr);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, scaled(30));
  EXPECT_EQ(rect.top, scaled(30));
  EXPECT_EQ(rect.right - rect.left, scaled(420));
  EXPECT_EQ(rect.bottom - rect.top, scaled(719));

  // 720 logical pixels only hides; the window as created closes the host.
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, scaled(720), SWP_NOMOVE | SWP_NOZORDER);
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(host->CallVpn("off").error_code, "already_tunnel_off");

  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, scaled(719), SWP_NOMOVE | SWP_NOZORDER);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(host->WaitForExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace corvane::testing
