// The process's last unload, at the end of the message loop or of the logon
// session, against a core that misbehaves: it returns in bounded time, calls
// nothing it must not, and nothing loads the library after it. An executable
// of its own: stuck calls stay inside the library until the process ends.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/core_library.h"
#include "core/library_loader.h"
#include "core/tunnel_options.h"
#include "tests/support/channel_test.h"
#include "tests/support/environment.h"
#include "tests/support/test_seams.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;

class FinalUnloadTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    UseUnloadWaitLimit(std::chrono::milliseconds(300));
  }

  void TearDown() override {
    UseUnloadWaitLimit(std::nullopt);
    ChannelTest::TearDown();
  }

  // The last unload on a thread of the test's own, so that one that never
  // returns fails the test instead of hanging it.
  static bool UnloadReturns() {
    auto returned = std::make_shared<std::promise<void>>();
    auto future = returned->get_future();
    std::thread([returned] {
      CoreLibrary::Unload();
      returned->set_value();
    }).detach();
    return future.wait_for(kPatience) == std::future_status::ready;
  }

  void ProxyOn() {
    const Answer on = Call("on", Args({{"useProxy", EncodableValue("1")}}))->Single();
    ASSERT_TRUE(on.IsSuccess()) << on.code;
  }

  std::string NotLoadedAtTheEnd(const std::string& variant) const {
    std::filesystem::path folder = ExecutableFolder();
    if (!variant.empty()) {
      folder = folder / "sim-variants" / variant;
    }
    return PathToUtf8(folder / "app-op.dll") +
           " not found. Error code: " + std::to_string(system_loader::kShutdownInProgress);
  }

  // The journal's kinds and names after the `nth` load line (1-based).
  std::vector<std::string> EventsAfterLoad(size_t nth) const {
    std::vector<std::string> events;
    size_t loads = 0;
    for (const auto& line : Journal()) {
      if (loads >= nth && line.kind != "return") {
        events.push_back(line.kind + " " + line.name);
      }
      loads += line.kind == "load";
    }
    return events;
  }
};

TEST_F(FinalUnloadTest, ReturnsWhileAReloadIsStuckSwitchingOff) {
  LoadCore();
  ProxyOn();
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_proxy_off=forever");
  const auto reload = Call("access");
  ASSERT_TRUE(WaitForCalls("op_proxy_off", 1));

  EXPECT_TRUE(UnloadReturns());
  // The reload holds the table: nothing was called beside it.
  EXPECT_EQ(CallsOf("op_proxy_off").size(), 1u);
  EXPECT_EQ(CallsOf("op_tunnel_exit").size(), 0u);
  EXPECT_EQ(reload->count(), 0u);
}

TEST_F(FinalUnloadTest, AReloadThatOutlivesItLeavesNothingLoaded) {
  LoadCore();
  ProxyOn();
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_proxy_off=1500");
  const auto reload = Call("access");
  ASSERT_TRUE(WaitForCalls("op_proxy_off", 1));
  EXPECT_TRUE(UnloadReturns());

  // Once the switch-off comes back, the reload exits and frees the library
  // as it began to; what it then loads is freed at once, never used.
  EXPECT_TRUE(reload->Single().IsError("file_not_found", NotLoadedAtTheEnd("")));
  EXPECT_FALSE(CoreLibrary::IsLoaded());
  EXPECT_EQ(CallsOf("op_proxy_off").size(), 1u);
  EXPECT_EQ(CallsOf("op_tunnel_exit").size(), 1u);
  EXPECT_EQ(EventsAfterLoad(2), (std::vector<std::string>{"unload app-op"}));
}

// The window's thread asks whether a library is loaded when the session
// ends, and must not wait for the table: here a reload holds it, stuck
// switching off. A library being unloaded still counts as loaded.
TEST_F(FinalUnloadTest, WhetherALibraryIsLoadedIsToldWhileAReloadHoldsTheTable) {
  LoadCore();
  ProxyOn();
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_proxy_off=forever");
  const auto reload = Call("access");
  ASSERT_TRUE(WaitForCalls("op_proxy_off", 1));

  auto told = std::make_shared<std::promise<bool>>();
  auto answer = told->get_future();
  std::thread([told] { told->set_value(CoreLibrary::IsLoaded()); }).detach();
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "it waited for the table";
  EXPECT_TRUE(answer.get());
  CoreLibrary::Unload();  // within this fixture's short limit, not the teardown's
}

// The end of the session may come while a close's last unload is under way:
// its unload must not go on before that one is done (the process ends right
// after it), nor call the core a second time.
TEST_F(FinalUnloadTest, AnUnloadWhileTheLastOneRunsReturnsOnceThatOneIsDone) {
  UseUnloadWaitLimit(std::chrono::seconds(10));
  LoadCore();
  ProxyOn();
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_proxy_off=1000");
  auto first = std::async(std::launch::async, [] { CoreLibrary::Unload(); });
  ASSERT_TRUE(WaitForCalls("op_proxy_off", 1));

  EXPECT_TRUE(UnloadReturns());
  EXPECT_EQ(CallsOf("op_tunnel_exit").size(), 1u) << "returned before the running unload was done";
  EXPECT_FALSE(CoreLibrary::IsLoaded());
  EXPECT_EQ(first.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(CallsOf("op_proxy_off").size(), 1u);
  EXPECT_EQ(CallsOf("op_tunnel_exit").size(), 1u);
}

TEST_F(FinalUnloadTest, ALoadUnderWayIsFreedAndNoLaterOneStarts) {
  SetEnvironment("APP_OP_SIM_LOAD_DELAY_MS", "1000");
  UseCore("slowload");
  const auto access = Call("access");
  EXPECT_TRUE(UnloadReturns());
  EXPECT_TRUE(access->Single().IsError("file_not_found", NotLoadedAtTheEnd("slowload")));
  EXPECT_FALSE(CoreLibrary::IsLoaded());
  // The load may have been refused before it began; if it began, what it
  // loaded is gone again.
  const auto events = EventsAfterLoad(0);
  EXPECT_TRUE(events.empty() || events == (std::vector<std::string>{"load slowload", "unload slowload"}))
      << ::testing::PrintToString(events);

  const size_t lines = Journal().size();
  EXPECT_TRUE(Call("access")->Single().IsError("file_not_found", NotLoadedAtTheEnd("slowload")));
  EXPECT_EQ(Journal().size(), lines);
}

TEST_F(FinalUnloadTest, AStuckSwitchOffIsNotRepeated) {
  LoadCore();
  ProxyOn();
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_proxy_off=forever");
  const auto off = Call("off");
  ASSERT_TRUE(WaitForCalls("op_proxy_off", 1));

  EXPECT_TRUE(UnloadReturns());
  EXPECT_EQ(CallsOf("op_proxy_off").size(), 1u);
  EXPECT_EQ(CallsOf("op_tunnel_exit").size(), 1u);
  EXPECT_TRUE(CoreLibrary::IsLoaded());
}

// The end of the session unloads beside a stuck call; the unload at the end
// of the message loop then calls nothing: no second switch-off or exit.
TEST_F(FinalUnloadTest, AfterTheEndOfTheSessionTheLastUnloadCallsNothing) {
  LoadCore();
  ProxyOn();
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_install_driver=forever");
  const auto stuck = Call("install_driver");
  ASSERT_TRUE(WaitForCalls("op_install_driver", 1));
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "");

  EXPECT_TRUE(UnloadReturns());
  EXPECT_EQ(CallsOf("op_proxy_off").size(), 1u);
  EXPECT_EQ(CallsOf("op_tunnel_exit").size(), 1u);

  const size_t lines = Journal().size();
  EXPECT_TRUE(UnloadReturns());
  EXPECT_EQ(Journal().size(), lines);
  EXPECT_EQ(stuck->count(), 0u);
}

// A call holds the table past the unload's first wait, so the unload goes on
// beside it and calls that waited for the table are admitted too. A first
// switch-on, waiting out its mark after init or already inside the core,
// must not reach the core after the end, nor be left on: the core's last
// calls are the switch-off of whatever was switched on, then the exit.
class LastCallsTest : public FinalUnloadTest {
 protected:
  void EndBesideAStuckCallWithASwitchOnUnderWay(const std::string& delays, bool switch_on_in_core) {
    LoadCore();
    InitCore();
    SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_repair_network=forever" + delays);
    const auto on = Call("on", Args({{"useProxy", EncodableValue("1")}}));
    const auto stuck = Call("repair_network");
    ASSERT_TRUE(WaitForCalls("op_repair_network", 1));
    if (switch_on_in_core) {
      ASSERT_TRUE(WaitForCalls("op_proxy_on", 1));
    }

    EXPECT_TRUE(UnloadReturns());
    // Once the switch-on has answered, nothing of it can still come.
    on->Single();
    ASSERT_TRUE(WaitForCalls("op_tunnel_exit", 1));

    std::vector<std::string> calls;
    for (const auto& line : Journal()) {
      if (line.kind == "call") {
        calls.push_back(line.name);
      }
    }
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "op_tunnel_exit") << ::testing::PrintToString(calls);
    EXPECT_EQ(CallsOf("op_proxy_on").size(), CallsOf("op_proxy_off").size()) << ::testing::PrintToString(calls);
    EXPECT_EQ(stuck->count(), 0u);
  }
};

TEST_F(LastCallsTest, ASwitchOnWaitingForItsMark) {
  // Long past the unload's two waits of 300 ms, so the end comes first.
  UseFirstSwitchOnHold(std::chrono::seconds(2));
  EndBesideAStuckCallWithASwitchOnUnderWay("", false);
}

TEST_F(LastCallsTest, ASwitchOnInsideTheCore) {
  EndBesideAStuckCallWithASwitchOnUnderWay(",op_proxy_on=1500", true);
}

// An option setter admitted before the end waits for the options' lock
// behind one inside the core; that one comes back only after the unload
// exited the core beside it. The waiting setter must then leave the core
// alone.
TEST_F(LastCallsTest, AnOptionSetterWaitingBehindOneInsideTheCore) {
  LoadCore();
  // Long past the unload's two waits of 300 ms, so the exit comes first.
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_tunnel_option=3000");
  // On threads of their own that hold the table as a setter's worker does;
  // each tells when it has been admitted and when it is done.
  const auto set = [](std::string_view key) {
    auto admitted = std::make_shared<std::promise<void>>();
    auto done = std::make_shared<std::promise<void>>();
    auto futures = std::make_pair(admitted->get_future(), done->get_future());
    std::thread([key, admitted, done] {
      {
        const auto hold = CoreLibrary::Acquire();
        admitted->set_value();
        TunnelOptions::SendIfChanged(hold.entry_points().op_tunnel_option, key, "set");
      }
      done->set_value();
    }).detach();
    return futures;
  };
  auto inside = set("DomainRules");
  ASSERT_TRUE(WaitForCalls("op_tunnel_option", 1));
  auto waiting = set("ProcessRules");
  ASSERT_EQ(waiting.first.wait_for(kPatience), std::future_status::ready);

  EXPECT_TRUE(UnloadReturns());
  ASSERT_TRUE(WaitForCalls("op_tunnel_exit", 1));
  ASSERT_EQ(inside.second.wait_for(kPatience), std::future_status::ready);
  ASSERT_EQ(waiting.second.wait_for(kPatience), std::future_status::ready);

  std::vector<std::string> calls;
  for (const auto& line : Journal()) {
    if (line.kind == "call") {
      calls.push_back(line.name);
    }
  }
  EXPECT_EQ(calls.back(), "op_tunnel_exit") << ::testing::PrintToString(calls);
  EXPECT_EQ(CallsOf("op_tunnel_option").size(), 1u) << ::testing::PrintToString(calls);
}

// An init stuck inside the core's own init while the unload exits the core
// beside it: when the init comes back, the core's main loop must not start
// after its exit, and the init is answered as when the library is gone.
TEST_F(LastCallsTest, AnInitInsideTheCore) {
  LoadCore();
  // Long past the unload's two waits of 300 ms, so the exit comes first.
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_tunnel_init=3000");
  const auto init = Call("init", Args({{"app", EncodableValue("corvane")}}));
  ASSERT_TRUE(WaitForCalls("op_tunnel_init", 1));

  EXPECT_TRUE(UnloadReturns());
  EXPECT_TRUE(init->Single().IsError("symbol_not_found", "Failed to lookup init symbols"));

  std::vector<std::string> events;
  for (const auto& line : Journal()) {
    if (line.kind == "call" || (line.kind == "return" && line.name == "op_tunnel_init")) {
      events.push_back(line.kind + " " + line.name);
    }
  }
  EXPECT_EQ(events, (std::vector<std::string>{"call op_tunnel_init", "call op_tunnel_exit", "return op_tunnel_init"}));
}

}  // namespace
}  // namespace corvane::testing
