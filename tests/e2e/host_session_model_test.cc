// The session's order rules through the real host under Wine: random
// sequences of the session's methods, fired at once through the engine
// driver against the simulated core with random call delays, checked
// against the model of what the core may see. Once a sequence is answered,
// an "off" shows whether the host's state is the core's. A failure prints the
// seed that repeats the run (CORVANE_MODEL_SEED).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/flutter/testing/method_answer.h"
#include "tests/e2e/host_process.h"
#include "tests/support/core_model.h"
#include "tests/support/environment.h"
#include "tests/support/session_sequences.h"

namespace corvane::testing {
namespace {

using flutter::MethodAnswer;

constexpr char kVpn[] = "com.tidewell.app/vpn";
constexpr int kSequences = 300;

TEST(HostSessionModelTest, RacingSequencesThroughTheHostKeepTheCoreOrderRules) {
  const uint64_t seed = SessionModelSeed();
  const int sequences = SessionModelSequences(kSequences);
  InstallFolder folder;
  auto host = HostProcess::Start(folder, {}, {{"APP_OP_SIM_DELAYS_MS", kSessionModelDelays}});
  ASSERT_TRUE(host);
  ASSERT_NE(host->WaitForWindow(true), nullptr);
  ASSERT_EQ(host->CallVpn("access").kind, MethodAnswer::Kind::kSuccess);
  CoreModel model;
  JournalTail journal(folder.journal());
  const auto check = [&](const std::string& where) {
    for (const auto& line : journal.Read()) {
      model.Feed(line);
    }
    EXPECT_TRUE(model.violations().empty()) << where << ":\n" << ::testing::PrintToString(model.violations());
    return model.violations().empty();
  };
  std::mt19937_64 random(seed);

  for (int index = 0; index < sequences; ++index) {
    const std::string where = "seed " + std::to_string(seed) + ", sequence " + std::to_string(index);
    std::vector<uint32_t> ids;
    for (const SessionCall& call : RandomSessionSequence(random)) {
      ids.push_back(host->driver().Send(kVpn, flutter::EncodeStandardMethodCall(call.method, call.arguments)));
    }
    for (const uint32_t id : ids) {
      ASSERT_TRUE(host->driver().WaitForReply(id, kHostPatience).has_value()) << where << ": a call went unanswered";
    }
    ASSERT_TRUE(check(where));
    ASSERT_TRUE(model.quiet()) << where << ": a call is still inside the core";
    // "off" is refused exactly when the host believes nothing is on.
    const bool core_on = model.switched() != CoreModel::Switched::kOff;
    const MethodAnswer off = host->CallVpn("off");
    ASSERT_EQ(off.kind == MethodAnswer::Kind::kSuccess, core_on)
        << where << ": the core is " << (core_on ? "on" : "off") << ", the host answered " << off.error_code;
    ASSERT_TRUE(check(where + ", then off"));
  }

  host->ExpectEveryCallAnsweredOnce();
  PostMessageW(host->WaitForWindow(true), WM_CLOSE, 0, 0);
  EXPECT_EQ(host->WaitForExit(), std::optional<DWORD>(0));
  check("seed " + std::to_string(seed) + ", at the end");
}

}  // namespace
}  // namespace corvane::testing
