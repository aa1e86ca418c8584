// How the real host ends when the platform or an installer asks, and what
// its last second leaves: the core switched off and exited last, nothing
// called after that, no start lost while it ends.
#include <gtest/gtest.h>
// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/instance_names.h"
#include "base/unique_handle.h"
#include "flutter/encodable_value.h"
#include "standin/app_op/testing/journal.h"
#include "standin/flutter/testing/method_answer.h"
#include "tests/e2e/host_process.h"
#include "tests/support/environment.h"
#include "tests/support/squatted_event.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;
using flutter::MethodAnswer;

// The last unload's two waits for calls inside the core, ten seconds each,
// and a margin.
constexpr std::chrono::seconds kExitPatience{60};

EncodableValue UseProxy() {
  return ArgumentMap({{"useProxy", EncodableValue("1")}});
}

class HostEndTest : public ::testing::Test {
 protected:
  std::vector<std::string> CoreCalls() const {
    std::vector<std::string> calls;
    for (const auto& line : app_op_sim::ReadJournal(PathToUtf8(folder_->journal()))) {
      if (line.kind == "call") {
        calls.push_back(line.name);
      }
    }
    return calls;
  }

  size_t Calls(const std::string& entry_point) const {
    const auto calls = CoreCalls();
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), entry_point));
  }

  bool CoreEntered(const char* entry_point) const {
    return app_op_sim::WaitForJournal(
        PathToUtf8(folder_->journal()),
        [entry_point](const auto& lines) { return app_op_sim::CountJournalLines(lines, "call", entry_point) > 0; },
        kHostPatience);
  }

  // A running host with the core loaded and the proxy on.
  std::unique_ptr<HostProcess> StartWithProxyOn(const HostEnvironment& environment = {}) {
    auto host = HostProcess::Start(*folder_, {}, environment);
    if (!host || host->WaitForWindow(true) == nullptr) {
      ADD_FAILURE() << "no window";
      return nullptr;
    }
    EXPECT_EQ(host->CallVpn("access").kind, MethodAnswer::Kind::kSuccess);
    EXPECT_EQ(host->CallVpn("on", UseProxy()).value, EncodableValue(int32_t{0}));
    return host;
  }

  // The core's last calls: whatever was switched on, switched off, and the
  // exit after everything.
  void ExpectSwitchedOffAndExitedLast() const {
    const auto calls = CoreCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "op_tunnel_exit") << ::testing::PrintToString(calls);
    EXPECT_EQ(Calls("op_tunnel_exit"), 1u) << ::testing::PrintToString(calls);
    EXPECT_EQ(Calls("op_proxy_on"), Calls("op_proxy_off")) << ::testing::PrintToString(calls);
  }

  static void SetOuterHeight(HWND window, int height) {
    RECT rect{};
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // A fresh one for each case of a table.
  std::unique_ptr<InstallFolder> folder_ = std::make_unique<InstallFolder>();
};

// Sets the installer's close event, as the installer's action does, and
// resets it when it goes, so that no later host meets it set.
class InstallerCloseSignal {
 public:
  InstallerCloseSignal() : event_(OpenEventW(EVENT_MODIFY_STATE, FALSE, kInstallerCloseEventName)) {}
  ~InstallerCloseSignal() {
    if (event_) {
      ResetEvent(event_.get());
    }
  }
  InstallerCloseSignal(const InstallerCloseSignal&) = delete;
  InstallerCloseSignal& operator=(const InstallerCloseSignal&) = delete;

  bool Set() const { return event_ && SetEvent(event_.get()) != 0; }

 private:
  UniqueHandle event_;
};

// The Restart Manager's close (the session's end with ENDSESSION_CLOSEAPP)
// and an installer's request end the host at any height of its window, also
// the one at which a close only hides it: switched off, exited last, exit
// code 0.
TEST_F(HostEndTest, ThePlatformsCloseAndTheInstallersRequestEndTheHostAtAnyHeight) {
  enum class Ask { kEndSession, kInstallerEvent };
  const struct {
    const char* what;
    int height;
    Ask ask;
  } cases[] = {
      {"end of session at 719", 719, Ask::kEndSession},
      {"end of session at 720", 720, Ask::kEndSession},
      {"installer's event at 719", 719, Ask::kInstallerEvent},
      {"installer's event at 720", 720, Ask::kInstallerEvent},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    folder_ = std::make_unique<InstallFolder>();
    auto host = StartWithProxyOn();
    ASSERT_TRUE(host);
    const HWND window = host->WaitForWindow(true);
    SetOuterHeight(window, each.height);

    InstallerCloseSignal signal;
    if (each.ask == Ask::kEndSession) {
      DWORD_PTR answer = 0;
      ASSERT_NE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 10000, &answer),
                0);
      EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
      SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL,
                          static_cast<UINT>(std::chrono::milliseconds(kExitPatience).count()), &answer);
    } else {
      ASSERT_TRUE(signal.Set()) << GetLastError();
    }
    EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0));
    EXPECT_EQ(Calls("op_proxy_off"), 1u);
    ExpectSwitchedOffAndExitedLast();
  }
}

// WM_APP + 1 is a number plugins pick for messages of their own (a tray
// icon's, for one): reaching the window unhandled, it leaves the host as it
// was, core loaded and answering.
TEST_F(HostEndTest, AMessageOfTheApplicationsOwnRangeDoesNotEndTheHost) {
  auto host = StartWithProxyOn();
  ASSERT_TRUE(host);
  const HWND window = host->WaitForWindow(true);
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(window, WM_APP + 1, 0, 0, SMTO_NORMAL,
                                static_cast<UINT>(std::chrono::milliseconds(kExitPatience).count()), &answer),
            0);
  EXPECT_EQ(Calls("op_tunnel_exit"), 0u);
  EXPECT_TRUE(host->IsRunning());
  EXPECT_EQ(host->CallVpn("off").kind, MethodAnswer::Kind::kSuccess);  // the proxy was still on
}

// Only the system and administrators may open the installer's close event:
// its access list, as the host made it, and a token without the
// administrators' group is refused.
TEST_F(HostEndTest, TheInstallersCloseEventRefusesAllButTheSystemAndAdministrators) {
  auto host = HostProcess::Start(*folder_);
  ASSERT_TRUE(host);
  // Shown once the message loop runs, after the host opened the event.
  ASSERT_NE(host->WaitForWindow(true), nullptr);
  const UniqueHandle event(OpenEventW(READ_CONTROL, FALSE, kInstallerCloseEventName));
  ASSERT_TRUE(event) << GetLastError();

  DWORD needed = 0;
  GetKernelObjectSecurity(event.get(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
  std::vector<BYTE> descriptor(needed);
  ASSERT_TRUE(GetKernelObjectSecurity(event.get(), DACL_SECURITY_INFORMATION, descriptor.data(), needed, &needed))
      << GetLastError();
  UniqueLocalMemory<wchar_t*> text;
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor.data(), SDDL_REVISION_1,
                                                                   DACL_SECURITY_INFORMATION, text.Receive(), nullptr));
  const std::wstring sddl(text.get());
  // Generic rights are stored mapped to the event's own.
  EXPECT_TRUE(sddl == L"D:P(A;;GA;;;SY)(A;;GA;;;BA)" || sddl == L"D:P(A;;0x1f0003;;;SY)(A;;0x1f0003;;;BA)")
      << PathToUtf8(sddl);

  // The access check against a token whose administrators' group is off.
  UniqueHandle own;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, own.Receive()));
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(administrators);
  ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
  SID_AND_ATTRIBUTES disabled{administrators, 0};
  UniqueHandle restricted;
  ASSERT_TRUE(CreateRestrictedToken(own.get(), 0, 1, &disabled, 0, nullptr, 0, nullptr, restricted.Receive()))
      << GetLastError();
  const auto allowed = [&descriptor, &administrators](HANDLE token) {
    UniqueHandle impersonation;
    if (!DuplicateToken(token, SecurityImpersonation, impersonation.Receive())) {
      ADD_FAILURE() << "DuplicateToken: " << GetLastError();
      return false;
    }
    GENERIC_MAPPING mapping{STANDARD_RIGHTS_READ, STANDARD_RIGHTS_WRITE | EVENT_MODIFY_STATE,
                            STANDARD_RIGHTS_EXECUTE | SYNCHRONIZE, EVENT_ALL_ACCESS};
    PRIVILEGE_SET privileges{};
    DWORD privileges_size = sizeof(privileges);
    DWORD granted = 0;
    BOOL status = FALSE;
    std::vector<BYTE> full(descriptor);
    // The descriptor read back has no owner or group, which the check needs.
    SECURITY_DESCRIPTOR absolute{};
    InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    GetSecurityDescriptorDacl(full.data(), &present, &dacl, &defaulted);
    SetSecurityDescriptorDacl(&absolute, present, dacl, FALSE);
    SetSecurityDescriptorOwner(&absolute, static_cast<PSID>(administrators), FALSE);
    SetSecurityDescriptorGroup(&absolute, static_cast<PSID>(administrators), FALSE);
    const BOOL checked = AccessCheck(&absolute, impersonation.get(), EVENT_MODIFY_STATE, &mapping, &privileges,
                                     &privileges_size, &granted, &status);
    return checked && status;
  };
  EXPECT_TRUE(allowed(own.get())) << "an administrator is refused";
  EXPECT_FALSE(allowed(restricted.get())) << "a token without the administrators' group may set the event";
}

// An event under the installer's name made first by another program (owned
// by this test's user, open to everyone) is not watched: setting it does
// not end the host, which runs on.
TEST_F(HostEndTest, ACloseEventHeldByAnotherProgramDoesNotEndTheHost) {
  const UniqueHandle squatted = SquatInstallerCloseEvent();
  ASSERT_TRUE(squatted);

  auto host = HostProcess::Start(*folder_);
  ASSERT_TRUE(host);
  // Shown once the message loop runs, after the host met the event.
  ASSERT_NE(host->WaitForWindow(true), nullptr);
  ASSERT_TRUE(SetEvent(squatted.get()));

  // A host that obeys ends within moments (see above); this one must not.
  EXPECT_EQ(host->WaitForExit(std::chrono::seconds(5)), std::nullopt) << "the squatted event ended the host";
  EXPECT_TRUE(host->IsRunning());
}

// A call holds the table through the close, a first switch-on waits for its
// mark after init: the host still ends with 0, and the core sees nothing
// after its exit and is left with nothing on.
TEST_F(HostEndTest, ClosingBesideAStuckCallWithTheFirstSwitchOnWaitingLeavesNothingOn) {
  auto host = HostProcess::Start(*folder_, {}, {{"APP_OP_SIM_DELAYS_MS", "op_repair_network=forever"}});
  ASSERT_TRUE(host);
  const HWND window = host->WaitForWindow(true);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(host->CallVpn("access").kind, MethodAnswer::Kind::kSuccess);
  ASSERT_EQ(host->CallVpn("init").kind, MethodAnswer::Kind::kSuccess);
  host->driver().Send(kVpnChannel, flutter::EncodeStandardMethodCall("on", UseProxy()));
  host->driver().Send(kVpnChannel, flutter::EncodeStandardMethodCall("repair_network", EncodableValue()));
  ASSERT_TRUE(CoreEntered("op_repair_network"));

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0)) << folder_->Output();
  ExpectSwitchedOffAndExitedLast();
}

// A start while the running instance is stuck in its last unload is not
// lost: it waits for that instance's end and then runs, shown or hidden as
// its arguments say; the ending instance still ends with 0.
TEST_F(HostEndTest, AStartWhileTheInstanceEndsRunsOnceItHasEnded) {
  const struct {
    const char* what;
    std::vector<std::wstring> arguments;
    bool visible;
  } cases[] = {
      {"plain", {}, true},
      {"--tray", {L"--tray"}, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    folder_ = std::make_unique<InstallFolder>();
    auto first = StartWithProxyOn({{"APP_OP_SIM_DELAYS_MS", "op_repair_network=forever"}});
    ASSERT_TRUE(first);
    first->driver().Send(kVpnChannel, flutter::EncodeStandardMethodCall("repair_network", EncodableValue()));
    ASSERT_TRUE(CoreEntered("op_repair_network"));

    PostMessageW(first->WaitForWindow(true), WM_CLOSE, 0, 0);
    // The ending instance is no longer found while its last unload waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (FindHostWindow() != nullptr && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(first->IsRunning()) << "ended before the start came";

    auto second = HostProcess::Start(*folder_, {each.arguments, false, false});
    ASSERT_TRUE(second);
    EXPECT_EQ(first->WaitForExit(kExitPatience), std::optional<DWORD>(0));
    ASSERT_TRUE(second->Reconnect());
    EXPECT_EQ(second->CallVpn("off").error_code, "already_tunnel_off");
    const HWND window = second->WaitForWindow(each.visible);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(IsWindowVisible(window) != FALSE, each.visible);
    EXPECT_TRUE(second->IsRunning());
  }
}

}  // namespace
}  // namespace corvane::testing
