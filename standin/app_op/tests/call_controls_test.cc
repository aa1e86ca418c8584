// Reading the delay and result settings that steer the simulated core.
#include "standin/app_op/call_controls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "standin/app_op/call_delay.h"
#include "standin/app_op/settings.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvane::app_op_sim {
namespace {

using std::chrono::milliseconds;
using Kind = CallDelay::Kind;

TEST(CallControlsTest, ParsesDelays) {
  struct Case {
    const char* text;
    std::optional<CallDelay> expected;
  };
  // "7 - 7" stays a range although both ends are equal, while "20-10" is refused rather than
  // swapped. The last two numbers fail differently: twenty nines overflow 64 bits, but 1000000001
  // would fit even a 32-bit int, so its refusal shows a limit of the parser itself.
  const Case cases[] = {
      {"0", CallDelay{Kind::kFixed, milliseconds(0), milliseconds(0)}},
      {" 250 ", CallDelay{Kind::kFixed, milliseconds(250), milliseconds(250)}},
      {"10-20", CallDelay{Kind::kRandomRange, milliseconds(10), milliseconds(20)}},
      {"7 - 7", CallDelay{Kind::kRandomRange, milliseconds(7), milliseconds(7)}},
      {"forever", CallDelay{Kind::kForever, {}, {}}},
      {"20-10", std::nullopt},
      {"-5", std::nullopt},
      {"5-", std::nullopt},
      {"+5", std::nullopt},
      {"5ms", std::nullopt},
      {"", std::nullopt},
      {"Forever", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1000000001", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCallDelay(c.text), c.expected) << "'" << c.text << "'";
  }
}

TEST(CallControlsTest, ChoosesNamedThenWildcardThenDefaultDelay) {
  struct Case {
    const char* setting;
    const char* entry_point;
    milliseconds expected;
  };
  // A named entry beats the wildcard in either order, and of two entries for one name the later
  // wins, so 5 then 9 gives 9. An unreadable value counts as no entry: "op_version=junk,*=30"
  // falls through to 30. With no match at all the default depends on the entry point, 50 ms for
  // the loop and 0 for op_version.
  const Case cases[] = {
      {"", "op_tunnel_and_proxy_loop", milliseconds(50)},
      {"", "op_version", milliseconds(0)},
      {"*=30", "op_tunnel_and_proxy_loop", milliseconds(30)},
      {"*=30,op_version=5", "op_version", milliseconds(5)},
      {"op_version=5,*=30", "op_version", milliseconds(5)},
      {"op_version=5,*=30", "op_device_id", milliseconds(30)},
      {"op_version=5,op_version=9", "op_version", milliseconds(9)},
      {"op_version=junk,*=30", "op_version", milliseconds(30)},
      {"op_version", "op_version", milliseconds(0)},
      {",, op_version = 12 ,", "op_version", milliseconds(12)},
      {"op_versions=12", "op_version", milliseconds(0)},
  };
  for (const Case& c : cases) {
    const CallDelay delay = ChooseDelay(c.setting, c.entry_point);
    EXPECT_EQ(delay.kind, Kind::kFixed) << c.setting << " / " << c.entry_point;
    EXPECT_EQ(delay.shortest, c.expected) << c.setting << " / " << c.entry_point;
  }
  EXPECT_EQ(ChooseDelay("op_repair_network=forever", "op_repair_network").kind, Kind::kForever);
}

TEST(CallControlsTest, FindsResultSettingsAndReadsIntResults) {
  EXPECT_EQ(FindResultSetting("op_version=null", "op_version"), "null");
  EXPECT_EQ(FindResultSetting("op_version=a,op_version=b", "op_version"), "b");
  EXPECT_EQ(FindResultSetting(" op_version = x y ", "op_version"), "x y");
  EXPECT_EQ(FindResultSetting("op_version=a", "op_device_id"), std::nullopt);
  // The wildcard works for delays only; a result has to name its entry point.
  EXPECT_EQ(FindResultSetting("*=1", "op_install_driver"), std::nullopt);

  EXPECT_EQ(ParseIntResult("-5"), -5);
  EXPECT_EQ(ParseIntResult(" 2147483647"), 2147483647);
  EXPECT_EQ(ParseIntResult("-2147483648"), INT32_MIN);
  // One above the largest 32-bit int, so it is refused, not wrapped or clamped.
  EXPECT_EQ(ParseIntResult("2147483648"), std::nullopt);
  EXPECT_EQ(ParseIntResult("null"), std::nullopt);
  EXPECT_EQ(ParseIntResult("3x"), std::nullopt);
  EXPECT_EQ(ParseIntResult(""), std::nullopt);
}

// Each draw moves the shared generator on, so equal lists need the same seed set just before and
// no other range draws in between.
std::vector<int64_t> Draws(const CallDelay& delay, int count) {
  std::vector<int64_t> draws;
  for (int i = 0; i < count; ++i) {
    draws.push_back(ChooseWait(delay).count());
  }
  return draws;
}

// A failing run prints its seed; given again, the core draws the same delays
// in the same order of calls.
TEST(CallControlsTest, ASeedRepeatsTheDrawsOfRanges) {
  const CallDelay range{Kind::kRandomRange, milliseconds(0), milliseconds(1000000)};
  SeedDelays(20261216);
  const std::vector<int64_t> first = Draws(range, 32);
  SeedDelays(20261216);
  EXPECT_EQ(Draws(range, 32), first);
  // With 32 draws from about a million values each, two seeds giving the same list by chance is
  // practically ruled out.
  SeedDelays(20261217);
  EXPECT_NE(Draws(range, 32), first);
  EXPECT_EQ(ChooseWait(CallDelay{Kind::kFixed, milliseconds(7), milliseconds(7)}), milliseconds(7));
}

// A null value removes the variable on both platforms. On Windows it is set through the system,
// which is where the settings are read from, and not in a C runtime's own copy.
void SetSeedVariable(const char* value) {
#ifdef _WIN32
  SetEnvironmentVariableA(kDelaySeedVariable, value);
#else
  value != nullptr ? setenv(kDelaySeedVariable, value, 1) : unsetenv(kDelaySeedVariable);
#endif
}

TEST(CallControlsTest, TheSeedComesFromTheSettings) {
  const CallDelay range{Kind::kRandomRange, milliseconds(0), milliseconds(1000000)};
  // The expected draws are taken with a direct seed first; the reread below must then start the
  // generator from the same point.
  SeedDelays(99);
  const std::vector<int64_t> seeded = Draws(range, 32);
  SetSeedVariable("99");
  RereadSettings();
  // Copying the settings does not seed again, so this check leaves the draws that follow
  // untouched.
  EXPECT_EQ(CurrentSettings().delay_seed, std::optional<uint64_t>(99));
  EXPECT_EQ(Draws(range, 32), seeded);
  // The number parser stops at the "x", short of the end, so the whole text is refused. A reread
  // replaces all settings at once, which is why the earlier 99 does not linger.
  SetSeedVariable("99x");
  RereadSettings();
  EXPECT_EQ(CurrentSettings().delay_seed, std::nullopt);
  // Removes the variable and rereads, so that later tests in this process do not find a seed left
  // in the settings.
  SetSeedVariable(nullptr);
  RereadSettings();
}

}  // namespace
}  // namespace corvane::app_op_sim
