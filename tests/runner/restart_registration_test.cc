#include "runner/restart_registration.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// What a restart after an upgrade gets, by the window's visibility when the
// system closed the host.
TEST(RestartRegistrationTest, AHiddenInstanceComesBackHidden) {
  const struct {
    bool visible;
    const wchar_t* arguments;
  } cases[] = {
      {true, L""},
      {false, L"--tray"},
  };
  for (const auto& each : cases) {
    EXPECT_STREQ(RestartArguments(each.visible), each.arguments) << each.visible;
  }
}

// Brought back after an update's close only: never after a crash, a hang or
// a reboot, where the logon task starts it.
TEST(RestartRegistrationTest, OnlyAnUpdatesCloseBringsItBack) {
  EXPECT_EQ(kRestartFlags & RESTART_NO_PATCH, 0u);
  EXPECT_EQ(kRestartFlags, static_cast<DWORD>(RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT));
}

}  // namespace
}  // namespace corvane
