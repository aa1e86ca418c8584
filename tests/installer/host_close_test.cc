// What the installer's close action decides from what it finds of the
// running hosts and what becomes of them once asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installer/host_close.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

std::string Ids(const std::vector<RunningHost>& hosts) {
  std::string ids;
  for (const RunningHost& host : hosts) {
    ids += (ids.empty() ? "" : ",") + std::to_string(host.process_id);
  }
  return ids;
}

bool Among(const std::vector<RunningHost>& hosts, const RunningHost& host) {
  return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

// Hosts as the installer would meet them: `running` is what it finds,
// `asked` what asking each of them came to, `never_end` those that do not
// end once asked, `survive_force` those that outlast even an end by force.
// The calls name the hosts each was given.
class ScriptedHosts final : public HostProcesses {
 public:
  ScriptedHosts(std::vector<RunningHost> running, std::vector<AskedHost> asked, std::vector<RunningHost> never_end,
                std::vector<RunningHost> survive_force)
      : running_(std::move(running)),
        asked_(std::move(asked)),
        never_end_(std::move(never_end)),
        survive_force_(std::move(survive_force)) {}

  std::vector<RunningHost> Find() override {
    calls_ += "find;";
    return running_;
  }
  std::vector<AskedHost> Ask(const std::vector<RunningHost>& hosts) override {
    calls_ += "ask " + Ids(hosts) + ";";
    return asked_;
  }
  std::vector<RunningHost> WaitForEnd(const std::vector<RunningHost>& hosts,
                                      std::chrono::milliseconds patience) override {
    calls_ += "wait " + Ids(hosts) + " " + std::to_string(patience.count()) + ";";
    std::vector<RunningHost> still;
    for (const RunningHost& host : hosts) {
      if (Among(never_end_, host)) {
        still.push_back(host);
      }
    }
    return still;
  }
  std::vector<RunningHost> EndByForce(const std::vector<RunningHost>& hosts) override {
    calls_ += "force " + Ids(hosts) + ";";
    std::vector<RunningHost> still;
    for (const RunningHost& host : hosts) {
      if (Among(survive_force_, host)) {
        still.push_back(host);
      }
    }
    return still;
  }

  const std::string& calls() const { return calls_; }

 private:
  const std::vector<RunningHost> running_;
  const std::vector<AskedHost> asked_;
  const std::vector<RunningHost> never_end_;
  const std::vector<RunningHost> survive_force_;
  std::string calls_;
};

TEST(HostCloseTest, DecidesFromWhatIsFoundAndWhatEnds) {
  const RunningHost here{100, 1};
  const RunningHost other_session{200, 2};
  // Started unelevated, as any user can (with a compatibility layer that
  // runs it as the invoker), and maybe suspended.
  const RunningHost unelevated{300, 3, /*elevated=*/false};
  const AskedHost here_asked{here, AskOutcome::kAsked, {}};
  const AskedHost other_asked{other_session, AskOutcome::kAsked, {}};
  const AskedHost unelevated_asked{unelevated, AskOutcome::kAsked, {}};
  const AskedHost here_gone{here, AskOutcome::kEndedBeforeAsked, {}};
  const AskedHost no_token{here, AskOutcome::kCannotAsk, L"its token could not be opened (error 5)"};
  const AskedHost not_started{other_session, AskOutcome::kCannotAsk,
                              L"the request to end could not be started in its logon session (error 1314)"};
  const AskedHost unelevated_no_token{unelevated, AskOutcome::kCannotAsk, L"its token could not be opened (error 5)"};
  // Its owner denied the right to end it, which the system's SeDebugPrivilege
  // did not pass over.
  const RunningHost unendable{400, 4, /*elevated=*/false, /*endable_by_force=*/false};
  const AskedHost unendable_asked{unendable, AskOutcome::kAsked, {}};
  const AskedHost unendable_unopened{unendable, AskOutcome::kCannotAsk, L"its process could not be opened (error 5)"};
  struct Case {
    const char* what;
    std::vector<RunningHost> running;
    std::vector<AskedHost> asked;
    std::vector<RunningHost> never_end;
    CloseOutcome outcome;
    const char* calls;
    std::vector<RunningHost> gone{};
    std::vector<AskedHost> cannot_ask{};
    std::vector<RunningHost> still_running{};
    std::vector<RunningHost> ended_by_force{};
    std::vector<RunningHost> survive_force{};
    std::vector<RunningHost> not_endable{};
  };
  const Case cases[] = {
      {"nothing running", {}, {}, {}, CloseOutcome::kNoneRunning, "find;"},
      {"running and ends", {here}, {here_asked}, {}, CloseOutcome::kEnded, "find;ask 100;wait 100 5000;"},
      // Held since it was found, so its end is seen, and not having asked it
      // is no failure.
      {"ends between found and asked", {here}, {here_gone}, {}, CloseOutcome::kEnded, "find;ask 100;", {here}},
      {"never ends", {here}, {here_asked}, {here}, CloseOutcome::kStillRunning, "find;ask 100;wait 100 5000;", {}, {},
       {here}},
      {"two logon sessions, both end", {here, other_session}, {here_asked, other_asked}, {}, CloseOutcome::kEnded,
       "find;ask 100,200;wait 100,200 5000;"},
      {"two logon sessions, the other one's never ends", {here, other_session}, {here_asked, other_asked},
       {other_session}, CloseOutcome::kStillRunning, "find;ask 100,200;wait 100,200 5000;", {}, {}, {other_session}},
      // A host that cannot be asked would never end: waiting for it would
      // only delay the failure, and blame Corvane for it.
      {"its token cannot be opened", {here}, {no_token}, {}, CloseOutcome::kCannotAsk, "find;ask 100;", {},
       {no_token}},
      {"the request cannot be started in the other session", {here, other_session}, {here_asked, not_started}, {},
       CloseOutcome::kCannotAsk, "find;ask 100,200;", {}, {not_started}},
      // No user keeps an installation from completing with a Corvane that
      // never ends: an unelevated one is not Corvane at work.
      {"an unelevated one that ends when asked is not forced", {unelevated}, {unelevated_asked}, {},
       CloseOutcome::kEnded, "find;ask 300;wait 300 5000;"},
      {"an unelevated one that never ends is ended by force", {here, unelevated}, {here_asked, unelevated_asked},
       {unelevated}, CloseOutcome::kEnded, "find;ask 100,300;wait 100,300 5000;force 300;", {}, {}, {}, {unelevated}},
      {"an unelevated one that cannot be asked is ended by force after the others' wait", {here, unelevated},
       {here_asked, unelevated_no_token}, {}, CloseOutcome::kEnded, "find;ask 100,300;wait 100 5000;force 300;", {},
       {}, {}, {unelevated}},
      {"an unelevated one alone that cannot be asked is forced without a wait", {unelevated}, {unelevated_no_token},
       {}, CloseOutcome::kEnded, "find;ask 300;force 300;", {}, {}, {}, {unelevated}},
      // The installation fails anyway: nobody is ended for nothing.
      // ...and the log still names the one it spared.
      {"an elevated one that never ends spares the unelevated", {here, unelevated}, {here_asked, unelevated_asked},
       {here, unelevated}, CloseOutcome::kStillRunning, "find;ask 100,300;wait 100,300 5000;", {}, {},
       {here, unelevated}},
      {"an elevated one that cannot be asked spares the unelevated", {here, unelevated},
       {no_token, unelevated_no_token}, {}, CloseOutcome::kCannotAsk, "find;ask 100,300;", {}, {no_token}},
      {"one that outlasts its end by force fails the close", {unelevated}, {unelevated_asked}, {unelevated},
       CloseOutcome::kStillRunning, "find;ask 300;wait 300 5000;force 300;", {}, {}, {unelevated}, {}, {unelevated}},
      {"an unelevated one that may not be ended by force and never ends fails the close", {unendable, unelevated},
       {unendable_asked, unelevated_asked}, {unendable, unelevated}, CloseOutcome::kStillRunning,
       "find;ask 400,300;wait 400,300 5000;force 300;", {}, {}, {unendable}, {unelevated}, {}, {unendable}},
      {"an unelevated one that ends when asked need not be endable by force", {unendable}, {unendable_asked}, {},
       CloseOutcome::kEnded, "find;ask 400;wait 400 5000;"},
      {"an unelevated one that could not even be opened to wait on fails the close", {unendable},
       {unendable_unopened}, {}, CloseOutcome::kStillRunning, "find;ask 400;", {}, {}, {unendable}, {}, {},
       {unendable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHosts hosts(c.running, c.asked, c.never_end, c.survive_force);

    const CloseResult result = CloseRunningHosts(hosts, 5s);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.found, c.running);
    EXPECT_EQ(result.ended_before_asked, c.gone);
    EXPECT_EQ(result.cannot_ask, c.cannot_ask);
    EXPECT_EQ(result.still_running, c.still_running);
    EXPECT_EQ(result.ended_by_force, c.ended_by_force);
    EXPECT_EQ(result.not_endable, c.not_endable);
    EXPECT_EQ(hosts.calls(), c.calls);
  }
}

}  // namespace
}  // namespace corvane::testing
