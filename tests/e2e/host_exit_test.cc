// However the core behaves, closing the window and the end of the logon
// session end the real host in bounded time, with exit code 0, and leave
// nothing behind that would keep the next start from opening a window.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "flutter/encodable_value.h"
#include "standin/app_op/testing/journal.h"
#include "standin/flutter/testing/method_answer.h"
#include "tests/e2e/host_process.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;
using flutter::MethodAnswer;

// The two waits for calls inside the core, ten seconds each, and a margin.
constexpr std::chrono::seconds kExitPatience{60};

std::vector<app_op_sim::JournalLine> Journal(const InstallFolder& folder) {
  return app_op_sim::ReadJournal(PathToUtf8(folder.journal()));
}

// A running host with the core loaded and the proxy on.
std::unique_ptr<HostProcess> StartWithProxyOn(const InstallFolder& folder, const HostEnvironment& environment) {
  auto host = HostProcess::Start(folder, {}, environment);
  if (!host || host->WaitForWindow(true) == nullptr) {
    ADD_FAILURE() << "no window";
    return nullptr;
  }
  EXPECT_EQ(host->CallVpn("access").kind, MethodAnswer::Kind::kSuccess);
  EXPECT_EQ(host->CallVpn("on", ArgumentMap({{"useProxy", EncodableValue("1")}})).value, EncodableValue(int32_t{0}));
  return host;
}

void SendVpn(HostProcess& host, const std::string& method, EncodableValue arguments = {}) {
  host.driver().Send(kVpnChannel, flutter::EncodeStandardMethodCall(method, std::move(arguments)));
}

class HostExitTest : public ::testing::Test {
 protected:
  size_t Calls(const char* entry_point) const {
    return app_op_sim::CountJournalLines(Journal(folder_), "call", entry_point);
  }

  bool CoreEntered(const char* entry_point) const {
    return app_op_sim::WaitForJournal(
        PathToUtf8(folder_.journal()),
        [entry_point](const auto& lines) { return app_op_sim::CountJournalLines(lines, "call", entry_point) > 0; },
        kHostPatience);
  }

  InstallFolder folder_;
};

// A reload whose switch-off never comes back holds the table; closing the
// window still ends the process, without calling into the library beside
// the reload, and the next start finds no mutex in its way.
TEST_F(HostExitTest, ClosingWhileAReloadIsStuckInTheCoreEndsTheProcess) {
  auto host = StartWithProxyOn(folder_, {{"APP_OP_SIM_DELAYS_MS", "op_proxy_off=forever"}});
  ASSERT_TRUE(host);
  SendVpn(*host, "access");
  ASSERT_TRUE(CoreEntered("op_proxy_off"));

  PostMessageW(host->WaitForWindow(true), WM_CLOSE, 0, 0);
  EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0));
  EXPECT_FALSE(SingleInstanceMutexExists());
  EXPECT_EQ(Calls("op_proxy_off"), 1u);
  EXPECT_EQ(Calls("op_tunnel_exit"), 0u);
}

// The end of the session switches off and exits beside a call that never
// comes back, and ends the process.
TEST_F(HostExitTest, TheEndOfTheSessionEndsTheProcessBesideAStuckCall) {
  auto host = StartWithProxyOn(folder_, {{"APP_OP_SIM_DELAYS_MS", "op_install_driver=forever"}});
  ASSERT_TRUE(host);
  SendVpn(*host, "install_driver");
  ASSERT_TRUE(CoreEntered("op_install_driver"));
  const HWND window = host->WaitForWindow(true);

  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_ENDSESSION, 1, 0, SMTO_NORMAL,
                      static_cast<UINT>(std::chrono::milliseconds(kExitPatience).count()), &ignored);
  EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0));
  EXPECT_FALSE(SingleInstanceMutexExists());
  EXPECT_EQ(Calls("op_proxy_off"), 1u);
  EXPECT_EQ(Calls("op_tunnel_exit"), 1u);
}

// The window closed while dozens of worker calls and a reload are under
// way, round after round: the process always ends with 0 and no fault, and
// every library that was used was told to exit before it was freed. A load
// that comes in after the end is never used.
TEST(HostExitRoundsTest, ClosingWithCallsAndALoadInFlightEndsCleanly) {
  const char* const methods[] = {"install_driver", "detect_vm",         "get_device_id",  "repair_network",
                                 "set_hive",       "op_uninstall_driver", "tunnel_property", "off"};
  for (int round = 0; round < 8; ++round) {
    const unsigned seed = 20261216u + static_cast<unsigned>(round);
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    std::mt19937 random(seed);
    InstallFolder folder;
    folder.UseCoreVariant("slowload");
    auto host = StartWithProxyOn(folder, {{"APP_OP_SIM_DELAYS_MS", "*=0-150,op_tunnel_and_proxy_loop=0"},
                                  {"APP_OP_SIM_LOAD_DELAY_MS", "0-300"}});
    ASSERT_TRUE(host);
    const HWND window = host->WaitForWindow(true);
    const int reload_at = static_cast<int>(random() % 40);
    for (int i = 0; i < 40; ++i) {
      if (i == reload_at) {
        SendVpn(*host, "access");
      }
      SendVpn(*host, methods[random() % std::size(methods)], ArgumentMap({{"ip", EncodableValue(std::to_string(i))}}));
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(host->WaitForExit(kExitPatience), std::optional<DWORD>(0)) << folder.Output();
    EXPECT_EQ(folder.Output().find("Unhandled"), std::string::npos) << folder.Output();

    // Per library, from its load line to its unload line: if anything was
    // called in it, op_tunnel_exit was among the calls.
    bool loaded = false, used = false, exited = false;
    int libraries = 0;
    for (const auto& line : Journal(folder)) {
      if (line.kind == "load") {
        loaded = true;
        used = exited = false;
        ++libraries;
      } else if (line.kind == "call") {
        EXPECT_TRUE(loaded) << line.name << " called outside a load";
        used = true;
        exited = exited || line.name == "op_tunnel_exit";
      } else if (line.kind == "unload") {
        EXPECT_TRUE(!used || exited) << "library " << libraries << " freed without op_tunnel_exit";
        loaded = false;
      }
    }
    // The process may end while a load is still inside the system's loader:
    // that library was never in the table, so never used.
    EXPECT_TRUE(!loaded || !used) << "library " << libraries << " used and still loaded at the end";
    EXPECT_GE(libraries, 1);
    host.reset();
  }
}

}  // namespace
}  // namespace corvane::testing
