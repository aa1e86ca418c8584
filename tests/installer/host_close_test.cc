// What the installer's close action decides from what it finds of the
// running hosts and what becomes of them once asked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "installer/host_close.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Hosts as the installer would meet them: `running` is what it finds,
// `gone` the ones of them that end before they are asked, `never_end` those
// that do not end once asked; `held` when they cannot be asked at all.
class ScriptedHosts final : public HostProcesses {
 public:
  ScriptedHosts(std::vector<RunningHost> running, std::vector<RunningHost> gone,
                std::vector<RunningHost> never_end, bool held)
      : running_(std::move(running)), gone_(std::move(gone)), never_end_(std::move(never_end)), held_(held) {}

  std::vector<RunningHost> Find() override {
    calls_ += "find;";
    return running_;
  }
  std::optional<std::vector<RunningHost>> Ask() override {
    calls_ += "ask;";
    if (held_) {
      return std::nullopt;
    }
    return gone_;
  }
  std::vector<RunningHost> WaitForEnd(std::chrono::milliseconds patience) override {
    calls_ += "wait " + std::to_string(patience.count()) + ";";
    return never_end_;
  }
  void Withdraw() override { calls_ += "withdraw;"; }

  const std::string& calls() const { return calls_; }

 private:
  const std::vector<RunningHost> running_;
  const std::vector<RunningHost> gone_;
  const std::vector<RunningHost> never_end_;
  const bool held_;
  std::string calls_;
};

TEST(HostCloseTest, DecidesFromWhatIsFoundAndWhatEnds) {
  const RunningHost here{100, 1};
  const RunningHost other_session{200, 2};
  struct Case {
    const char* what;
    std::vector<RunningHost> running;
    std::vector<RunningHost> gone;
    std::vector<RunningHost> never_end;
    CloseOutcome outcome;
    const char* calls;
    bool held = false;
  };
  const Case cases[] = {
      {"nothing running", {}, {}, {}, CloseOutcome::kNoneRunning, "find;"},
      {"running and ends", {here}, {}, {}, CloseOutcome::kEnded, "find;ask;wait 5000;withdraw;"},
      // Held since it was found, so its end is seen, and not having asked it
      // is no failure.
      {"ends between found and asked", {here}, {here}, {}, CloseOutcome::kEnded,
       "find;ask;wait 5000;withdraw;"},
      {"never ends", {here}, {}, {here}, CloseOutcome::kStillRunning, "find;ask;wait 5000;withdraw;"},
      {"two logon sessions, both end", {here, other_session}, {}, {}, CloseOutcome::kEnded,
       "find;ask;wait 5000;withdraw;"},
      {"two logon sessions, the other one's never ends", {here, other_session}, {}, {other_session},
       CloseOutcome::kStillRunning, "find;ask;wait 5000;withdraw;"},
      // Another program made the close event first: no host would hear the
      // request, so waiting for them would only delay the failure.
      {"close event held by another", {here}, {}, {}, CloseOutcome::kCloseEventHeld, "find;ask;", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHosts hosts(c.running, c.gone, c.never_end, c.held);

    const CloseResult result = CloseRunningHosts(hosts, 5s);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.found, c.running);
    EXPECT_EQ(result.ended_before_asked, c.gone);
    EXPECT_EQ(result.still_running, c.never_end);
    EXPECT_EQ(hosts.calls(), c.calls);
  }
}

}  // namespace
}  // namespace corvane::testing
