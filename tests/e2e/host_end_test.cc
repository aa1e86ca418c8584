// How the real host ends when the platform or an installer asks, and what
// its last second leaves: the core switched off and exited last, nothing
// called after that, no start lost while it ends.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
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

  // The journal's steady-clock reading of the first call of `entry_point`;
  // nullopt when it was never called.
  std::optional<int64_t> FirstCallTime(const char* entry_point) const {
    for (const auto& line : app_op_sim::ReadJournal(PathToUtf8(folder_->journal()))) {
      if (line.kind == "call" && line.name == entry_point) {
        return line.ns;
      }
    }
    return std::nullopt;
  }

  // Watches `window` until it is gone: the last reading of the steady clock
  // (the one the journal reads) at which it was seen standing, in
  // nanoseconds; it stood then or later.
  static int64_t LastSeenStanding(HWND window) {
    std::chrono::steady_clock::time_point last_seen{};
    const auto deadline = std::chrono::steady_clock::now() + kExitPatience;
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      if (!IsWindow(window) || now > deadline) {
        break;
      }
      last_seen = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(last_seen.time_since_epoch()).count();
  }

  static void SetOuterHeight(HWND window, int height) {
    RECT rect{};
    GetWindowRect(window, &rect);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // A fresh one for each case of a table.
  std::unique_ptr<InstallFolder> folder_ = std::make_unique<InstallFolder>();
};

// The system's side of an end: WM_QUERYENDSESSION, whose answer it waits
// for, then WM_ENDSESSION, sent from a thread of its own, since a window
// that ends its process there never answers it.
class SessionEnd {
 public:
  SessionEnd(HWND window, LPARAM flags) : window_(window), flags_(flags) {}
  ~SessionEnd() {
    if (sender_.joinable()) {
      sender_.join();
    }
  }
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

  // The window's answer to the query; nullopt when it gave none within
  // `limit`.
  std::optional<DWORD_PTR> Query(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window_, WM_QUERYENDSESSION, 0, flags_, SMTO_NORMAL, static_cast<UINT>(limit.count()),
                            &answer) == 0) {
      return std::nullopt;
    }
    return answer;
  }

  // Sends WM_ENDSESSION, and returns at once when `ending` (the session
  // ends) and once the window has answered when not.
  void End(bool ending) {
    const auto send = [window = window_, flags = flags_, ending] {
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(window, WM_ENDSESSION, ending ? TRUE : FALSE, flags, SMTO_NORMAL,
                          static_cast<UINT>(std::chrono::milliseconds(kExitPatience).count()), &ignored);
    };
    if (ending) {
      sender_ = std::thread(send);
    } else {
      send();
    }
  }

 private:
  HWND window_;
  LPARAM flags_;
  std::thread sender_;
};

// The Restart Manager's close (the session's end with ENDSESSION_CLOSEAPP),
// which is also how an installer asks, ends the host at any height of its
// window, also the one at which a close only hides it: switched off, exited
// last, exit code 0.
TEST_F(HostEndTest, TheRestartManagersCloseEndsTheHostAtAnyHeight) {
  for (const int height : {719, 720}) {
    SCOPED_TRACE("height " + std::to_string(height));
    folder_ = std::make_unique<InstallFolder>();
    auto host = StartWithProxyOn();
    ASSERT_TRUE(host);
    const HWND window = host->WaitForWindow(true);
    SetOuterHeight(window, height);

    SessionEnd end(window, ENDSESSION_CLOSEAPP);
    EXPECT_EQ(end.Query(), std::optional<DWORD_PTR>(TRUE));
    end.End(true);
    EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0));
    EXPECT_EQ(Calls("op_proxy_off"), 1u);
    ExpectSwitchedOffAndExitedLast();
  }
}

// At a logoff or shutdown Windows ends a hidden program about five seconds
// after WM_ENDSESSION unless its window holds a block reason: the window
// stands through the whole switch-off, and only then does the process end.
// The Restart Manager's close takes the same order. What Wine can show: the
// window's existence against the core's journal (one clock), the order of
// the core's calls and the exit code. Wine's block reason functions are
// stubs; when the reason is set and cleared is the table's
// (tests/runner/end_session_steps_test.cc).
TEST_F(HostEndTest, TheSwitchOffRunsWithTheWindowStandingAndTheProcessEndsAfterIt) {
  constexpr std::chrono::milliseconds kSwitchOffTime{2000};
  const struct {
    const char* what;
    LPARAM flags;
  } cases[] = {
      {"logoff", static_cast<LPARAM>(ENDSESSION_LOGOFF)},
      {"shutdown", 0},
      {"the Restart Manager's close", ENDSESSION_CLOSEAPP},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    folder_ = std::make_unique<InstallFolder>();
    auto host = StartWithProxyOn(
        {{"APP_OP_SIM_DELAYS_MS", "op_proxy_off=" + std::to_string(kSwitchOffTime.count())}});
    ASSERT_TRUE(host);
    const HWND window = host->WaitForWindow(true);

    SessionEnd end(window, each.flags);
    EXPECT_EQ(end.Query(), std::optional<DWORD_PTR>(TRUE));
    end.End(true);
    const int64_t last_seen = LastSeenStanding(window);
    EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0));

    // Seen standing well into the switch-off: the process ends within
    // moments after it, too quickly to be seen standing after its return.
    const auto switching_off = FirstCallTime("op_proxy_off");
    ASSERT_TRUE(switching_off.has_value()) << "never switched off";
    EXPECT_GT(last_seen, *switching_off + std::chrono::nanoseconds(kSwitchOffTime / 2).count())
        << "the window was gone before the switch-off was half done";
    EXPECT_EQ(Calls("op_proxy_off"), 1u);
    ExpectSwitchedOffAndExitedLast();
  }
}

// A logoff that another program cancels (WM_ENDSESSION with 0) leaves the
// host as it was: running, not marked as ending, the core loaded and the
// proxy on. (The query's block reason, cleared again, Wine cannot show.)
TEST_F(HostEndTest, ACancelledEndOfTheSessionLeavesTheCoreAsItWas) {
  auto host = StartWithProxyOn();
  ASSERT_TRUE(host);
  SessionEnd end(host->WaitForWindow(true), ENDSESSION_LOGOFF);
  EXPECT_EQ(end.Query(), std::optional<DWORD_PTR>(TRUE));
  end.End(false);

  EXPECT_TRUE(host->IsRunning());
  EXPECT_NE(FindHostWindowToHandOverTo(), nullptr) << "the window was marked as ending";
  EXPECT_EQ(host->CallVpn("off").kind, MethodAnswer::Kind::kSuccess);  // the proxy was still on
  EXPECT_EQ(Calls("op_proxy_off"), 1u);
  EXPECT_EQ(Calls("op_tunnel_exit"), 0u);
}

// A reload holds the core's table while its switch-off takes its time; the
// system's query must still be answered at once (a program that does not
// answer is ended), with the core counted as loaded, and the end that
// follows waits for the reload's switch-off and exit and ends with 0.
TEST_F(HostEndTest, TheQueryIsAnsweredWhileAReloadSwitchesOff) {
  auto host = StartWithProxyOn({{"APP_OP_SIM_DELAYS_MS", "op_proxy_off=6000"}});
  ASSERT_TRUE(host);
  const HWND window = host->WaitForWindow(true);
  host->driver().Send(kVpnChannel, flutter::EncodeStandardMethodCall("access", EncodableValue()));
  ASSERT_TRUE(CoreEntered("op_proxy_off"));

  SessionEnd end(window, ENDSESSION_LOGOFF);
  EXPECT_EQ(end.Query(std::chrono::seconds(2)), std::optional<DWORD_PTR>(TRUE)) << "the query went unanswered";
  end.End(true);
  EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0));
  EXPECT_EQ(Calls("op_proxy_off"), 1u);
  ExpectSwitchedOffAndExitedLast();
}

// After a close at a height that ends the application, the core is switched
// off while the window, hidden and marked as ending, still stands and
// answers: a logoff meanwhile is answered at once and ends the process only
// once the close's switch-off and exit are done, without a second switch-off.
TEST_F(HostEndTest, ALogoffDuringACloseWaitsForItsSwitchOffWithTheWindowStanding) {
  constexpr std::chrono::milliseconds kExitTime{1500};
  auto host = StartWithProxyOn(
      {{"APP_OP_SIM_DELAYS_MS", "op_proxy_off=3000,op_tunnel_exit=" + std::to_string(kExitTime.count())}});
  ASSERT_TRUE(host);
  const HWND window = host->WaitForWindow(true);
  SetOuterHeight(window, 719);
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(CoreEntered("op_proxy_off"));

  SessionEnd end(window, ENDSESSION_LOGOFF);
  EXPECT_EQ(end.Query(std::chrono::seconds(2)), std::optional<DWORD_PTR>(TRUE)) << "the query went unanswered";
  end.End(true);
  const int64_t last_seen = LastSeenStanding(window);
  EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0));

  const auto exiting = FirstCallTime("op_tunnel_exit");
  ASSERT_TRUE(exiting.has_value()) << "the core was never exited";
  EXPECT_GT(last_seen, *exiting + std::chrono::nanoseconds(kExitTime / 2).count())
      << "the window was gone before the core's exit was half done";
  EXPECT_EQ(Calls("op_proxy_off"), 1u);
  ExpectSwitchedOffAndExitedLast();
}

// From its mark to its very end, an instance ended by the system is never a
// running one to hand over to, also in the moment by which its window
// outlives the return of the process's termination. Watched as often as the
// test can, far more often than a waiting start looks.
TEST_F(HostEndTest, AnEndingWindowIsNeverOneToHandOverToUpToItsEnd) {
  for (const LPARAM flags : {static_cast<LPARAM>(ENDSESSION_LOGOFF), static_cast<LPARAM>(ENDSESSION_CLOSEAPP)}) {
    SCOPED_TRACE(flags == ENDSESSION_LOGOFF ? "logoff" : "the Restart Manager's close");
    folder_ = std::make_unique<InstallFolder>();
    auto host = StartWithProxyOn({{"APP_OP_SIM_DELAYS_MS", "op_proxy_off=1000"}});
    ASSERT_TRUE(host);
    const HWND window = host->WaitForWindow(true);
    SessionEnd end(window, flags);
    ASSERT_EQ(end.Query(), std::optional<DWORD_PTR>(TRUE));
    end.End(true);
    ASSERT_TRUE(CoreEntered("op_proxy_off"));
    ASSERT_NE(GetPropW(window, kEndingWindowProperty), nullptr) << "not marked during the switch-off";

    // Counted only while the process still runs: once it is gone, the
    // system takes the window apart in an order of its own.
    int handed_over_to = 0;
    const auto deadline = std::chrono::steady_clock::now() + kExitPatience;
    while ((host->IsRunning() || IsWindow(window)) && std::chrono::steady_clock::now() < deadline) {
      const bool found = FindHostWindowToHandOverTo() == window;
      handed_over_to += found && host->IsRunning();
    }
    EXPECT_EQ(handed_over_to, 0) << "times the window could be taken for a running instance's";
    EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0));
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
// its arguments say; the ending instance still ends with 0. After a close
// and after the Restart Manager's close the window still stands during the
// unload, marked as ending, and the start must not take it for a running
// instance.
TEST_F(HostEndTest, AStartWhileTheInstanceEndsRunsOnceItHasEnded) {
  const struct {
    const char* what;
    bool restart_manager;
    std::vector<std::wstring> arguments;
    bool visible;
  } cases[] = {
      {"after a close, plain", false, {}, true},
      {"after a close, --tray", false, {L"--tray"}, false},
      {"after the Restart Manager's close, plain", true, {}, true},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    folder_ = std::make_unique<InstallFolder>();
    auto first = StartWithProxyOn({{"APP_OP_SIM_DELAYS_MS", "op_repair_network=forever"}});
    ASSERT_TRUE(first);
    first->driver().Send(kVpnChannel, flutter::EncodeStandardMethodCall("repair_network", EncodableValue()));
    ASSERT_TRUE(CoreEntered("op_repair_network"));

    const HWND window = first->WaitForWindow(true);
    SessionEnd end(window, ENDSESSION_CLOSEAPP);
    if (each.restart_manager) {
      ASSERT_EQ(end.Query(), std::optional<DWORD_PTR>(TRUE));
      end.End(true);
    } else {
      PostMessageW(window, WM_CLOSE, 0, 0);
    }
    // Nothing is left to hand over to while the last unload waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (FindHostWindowToHandOverTo() != nullptr && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(first->IsRunning()) << "ended before the start came";

    auto second = HostProcess::Start(*folder_, {each.arguments, false, false});
    ASSERT_TRUE(second);
    EXPECT_EQ(first->WaitForExit(kExitPatience), std::optional<DWORD>(0));
    ASSERT_TRUE(second->Reconnect());
    EXPECT_EQ(second->CallVpn("off").error_code, "already_tunnel_off");
    const HWND second_window = second->WaitForWindow(each.visible);
    ASSERT_NE(second_window, nullptr);
    EXPECT_EQ(IsWindowVisible(second_window) != FALSE, each.visible);
    EXPECT_TRUE(second->IsRunning());
  }
}

// The engine's teardown after a close can take its time (here it is held
// until the test lets it go), while the window still exists. A start in
// that time waits, and says so, instead of handing its link to the
// instance that is going away; once that instance has ended, it runs with
// its own arguments, and it is the one Corvane left.
TEST_F(HostEndTest, AStartDuringTheEnginesTeardownRunsWithItsArguments) {
  const std::wstring gate = L"Local\\corvane-test-teardown-" + std::to_wstring(GetCurrentProcessId());
  const UniqueHandle open(CreateEventW(nullptr, TRUE, FALSE, gate.c_str()));
  const UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, (gate + L".held").c_str()));
  ASSERT_TRUE(open && held);
  auto first = HostProcess::Start(*folder_, {}, {{"CORVANE_ENGINE_TEARDOWN_GATE", PathToUtf8(gate)}});
  ASSERT_TRUE(first);
  const HWND window = first->WaitForWindow(true);
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(held.get(), static_cast<DWORD>(std::chrono::milliseconds(kHostPatience).count())),
            WAIT_OBJECT_0)
      << "the engine's teardown never began";
  ASSERT_TRUE(IsWindow(window));

  const std::wstring link = L"corvane://connect?server=eu-2";
  auto second = HostProcess::Start(*folder_, {{link}, false, false});
  ASSERT_TRUE(second);
  // It waits, and shows that it does; a start that handed over ends instead.
  std::vector<HWND> notices;
  const auto deadline = std::chrono::steady_clock::now() + kHostPatience;
  while ((notices = TopLevelWindowsOf(second->process_id(), L"Static")).empty() && second->IsRunning() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  SetEvent(open.get());
  ASSERT_EQ(notices.size(), 1u) << "no notice; the start " << (second->IsRunning() ? "still runs" : "ended");
  EXPECT_NE(WindowText(notices[0]).find("Corvane opens in a moment"), std::string::npos) << WindowText(notices[0]);

  EXPECT_EQ(first->WaitForExit(kExitPatience), std::optional<DWORD>(0));
  ASSERT_TRUE(second->Reconnect());
  EXPECT_EQ(second->HelloField("entrypointArguments"),
            EncodableValue(flutter::EncodableList{EncodableValue(PathToUtf8(link))}));
  const HWND second_window = second->WaitForWindow(true);
  ASSERT_NE(second_window, nullptr);
  int host_windows = 0;
  for (HWND each = nullptr; (each = FindWindowExW(nullptr, each, kWindowClassName, nullptr)) != nullptr;) {
    ++host_windows;
  }
  EXPECT_EQ(host_windows, 1);
  EXPECT_EQ(FindHostWindowToHandOverTo(), second_window);
  EXPECT_FALSE(IsWindow(notices[0])) << "the notice outlived the wait";
}

}  // namespace
}  // namespace corvane::testing
