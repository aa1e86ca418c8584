// The model of what the core may see, against journals known to break its
// rules: each must be reported, or every test that relies on the model
// would pass for the wrong reason.
#include "tests/support/core_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvane::testing {
namespace {

using app_op_sim::JournalLine;
using Switched = CoreModel::Switched;

// The time is 0 in each line, so the cases below rest on the order of the lines alone.
JournalLine Line(const char* kind, const char* name, std::vector<std::string> args = {}) {
  return JournalLine{0, kind, name, std::move(args)};
}
JournalLine Load() { return Line("load", "app-op"); }
JournalLine Unload() { return Line("unload", "app-op"); }
JournalLine Call(const char* name) { return Line("call", name); }
JournalLine Return(const char* name, std::vector<std::string> args = {}) { return Line("return", name, std::move(args)); }

// Takes `first` by value, so that the shared constants below are copied and stay unchanged. Nested
// calls build a journal from the inside out: the innermost lines come first.
std::vector<JournalLine> Then(std::vector<JournalLine> first, const std::vector<JournalLine>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

const std::vector<JournalLine> kProxyOn = {Load(), Call("op_proxy_on"), Return("op_proxy_on")};
// Stops short of the unload, so that each case can choose what follows the exit: the free, another
// call, or nothing.
const std::vector<JournalLine> kExited = {Call("op_tunnel_exit"), Return("op_tunnel_exit")};

// One case of the table. In the initialisers a bare {} in third place is an empty `host`, which
// skips the comparison of states, and a 0 after it asks for no minimum of calls.
struct Journal {
  const char* what;
  std::vector<JournalLine> lines;
  // What the host believes at the end, when the case compares it.
  std::optional<Switched> host;
  // The calls the host made, when the case counts them.
  size_t host_calls = 0;
  // A part of the violation the model must report; empty: none.
  std::string violation;
};

// Looks for a part of the text, so a case need not repeat the whole message, and other violations
// may stand beside the expected one.
bool Reports(const std::vector<std::string>& violations, const std::string& part) {
  for (const std::string& violation : violations) {
    if (violation.find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(CoreModelTest, EveryKnownBadJournalIsReported) {
  // The first case is the control: a clean session whose three calls (proxy on, proxy off, exit)
  // just meet its minimum of 3, and the only one that expects no violation. Each later case breaks
  // a rule. The text returned by op_tunnel_on matters here: after "0" the tunnel counts as on, so
  // op_proxy_off is the wrong switch-off, while after "1" the core stays off, so a host believing
  // the tunnel on is wrong.
  const Journal journals[] = {
      {"a whole session", Then(Then(kProxyOn, {Call("op_proxy_off"), Return("op_proxy_off")}), kExited),
       Switched::kOff, 3, ""},
      {"a call while no library is loaded", {Call("op_version"), Return("op_version", {"sim-1.4.2"})}, {}, 0,
       "called with no library loaded"},
      {"a call after the free", Then(Then({Load(), Call("op_version"), Return("op_version")}, kExited),
                                     {Unload(), Call("op_device_id")}),
       {}, 0, "called with no library loaded"},
      {"a switch-on while a switch-off is under way",
       Then(kProxyOn, {Call("op_proxy_off"), Call("op_proxy_on")}), {}, 0,
       "switched on while another switch is under way"},
      {"a switch-off while a switch-on is under way", {Load(), Call("op_proxy_on"), Call("op_proxy_off")}, {}, 0,
       "switched off while off"},
      {"two switch-offs in a row",
       Then(kProxyOn, {Call("op_proxy_off"), Return("op_proxy_off"), Call("op_proxy_off"), Return("op_proxy_off")}),
       {}, 0, "switched off while off"},
      {"two switch-offs at once", Then(kProxyOn, {Call("op_proxy_off"), Call("op_proxy_off")}), {}, 0,
       "another switch-off is under way"},
      {"the wrong switch-off", {Load(), Call("op_tunnel_on"), Return("op_tunnel_on", {"0"}), Call("op_proxy_off")},
       {}, 0, "switched off what was not switched on"},
      {"a call after op_tunnel_exit, then the free",
       Then(Then({Load(), Call("op_version"), Return("op_version")}, kExited),
            {Call("op_tunnel_option"), Return("op_tunnel_option"), Unload()}),
       {}, 0, "op_tunnel_option called after op_tunnel_exit"},
      {"a free without op_tunnel_exit", {Load(), Call("op_version"), Return("op_version"), Unload()}, {}, 0,
       "freed without op_tunnel_exit"},
      {"a free with a call inside", Then({Load(), Call("op_repair_network")}, Then(kExited, {Unload()})), {}, 0,
       "freed with 1 calls inside"},
      {"a second initialisation",
       {Load(), Call("op_tunnel_init"), Return("op_tunnel_init"), Call("op_tunnel_init")}, {}, 0,
       "initialised a second time"},
      {"a host that believes the proxy off while the core has it on", kProxyOn, Switched::kOff, 0,
       "the host believes off, the core is proxy on"},
      {"a host that believes the tunnel on while the core is off",
       {Load(), Call("op_tunnel_on"), Return("op_tunnel_on", {"1"})}, Switched::kTunnel, 0,
       "the host believes tunnel on, the core is off"},
      {"a host state with no library loaded", Then(Then(kProxyOn, {Call("op_proxy_off"), Return("op_proxy_off")}),
                                                   Then(kExited, {Unload()})),
       Switched::kOff, 0, "the core is not loaded"},
      {"no journal at all", {}, {}, 0, "no journal line seen"},
      {"fewer calls than the host made", kProxyOn, {}, 2, "the journal shows 1 calls, the host made at least 2"},
  };
  for (const Journal& journal : journals) {
    SCOPED_TRACE(journal.what);
    // A fresh model for each case, since loaded libraries, open calls and violations from one
    // journal would otherwise colour the next.
    CoreModel model;
    for (const JournalLine& line : journal.lines) {
      model.Feed(line);
    }
    // Compared only after the last line has been fed, because the belief is about the state at the
    // end of the journal.
    if (journal.host) {
      model.ExpectHostState(*journal.host, "at the end");
    }
    // The last case shows the count at work: its journal holds the single call op_proxy_on, the
    // host claims 2, and the model must report the difference.
    model.ExpectCallsAtLeast(journal.host_calls, "at the end");
    // An empty `violation` demands that nothing at all was reported; a text demands only that it
    // is among the reports.
    if (journal.violation.empty()) {
      EXPECT_TRUE(model.violations().empty()) << ::testing::PrintToString(model.violations());
    } else {
      EXPECT_TRUE(Reports(model.violations(), journal.violation))
          << "expected \"" << journal.violation << "\" among " << ::testing::PrintToString(model.violations());
    }
  }
}

// A journal that does not exist yet reads as nothing, and so leaves the model
// unwatched, which it reports.
TEST(CoreModelTest, AJournalThatNeverCameLeavesTheModelFailing) {
  // The test needs this name to be absent from the temporary folder; a file there with lines in it
  // would feed the model.
  JournalTail journal(std::filesystem::temp_directory_path() / "corvane-no-such-journal.txt");
  CoreModel model;
  for (const auto& line : journal.Read()) {
    model.Feed(line);
  }
  // Neither expectation method was called on this model, so the report comes without any prompting
  // by the test.
  EXPECT_TRUE(Reports(model.violations(), "no journal line seen"));
}

}  // namespace
}  // namespace corvane::testing
