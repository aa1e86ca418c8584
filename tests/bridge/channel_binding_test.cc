// The VPN channel bound to an engine's messenger with the standard codec, as
// the window binds it: answers travel as the codec's envelopes, and answers
// that come after the engine has gone are dropped without harm.
#include <gtest/gtest.h>

#include "bridge/vpn_channel_handler.h"
#include "flutter/method_channel.h"
#include "flutter/standard_method_codec.h"
#include "standin/flutter/testing/method_answer.h"
#include "standin/flutter/testing/test_engine.h"
#include "tests/support/channel_test.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;
using flutter::MethodAnswer;

class ChannelBindingTest : public ChannelTest {
 protected:
  // The base class is set up first; only then is the handler bound to this test's own engine.
  void SetUp() override {
    ChannelTest::SetUp();
    // The channel object may be local: the handler is registered with the engine's messenger and
    // stays there after the channel is destroyed.
    flutter::MethodChannel<> channel(engine_.binary_messenger(), kVpnChannelName,
                                     &flutter::StandardMethodCodec::GetInstance());
    channel.SetMethodCallHandler(VpnChannelHandler);
  }

  MethodAnswer Send(const std::vector<uint8_t>& message) {
    const auto id = engine_.Deliver(kVpnChannelName, message);
    const auto response = engine_.WaitForResponse(id, kPatience);
    EXPECT_TRUE(response.has_value());
    // When no response came, the expectation above has already failed. The single byte 0xFF, which
    // starts neither a success nor an error envelope, then gives the decoder something to read
    // instead of an empty optional.
    return flutter::DecodeStandardMethodAnswer(response.value_or(std::vector<uint8_t>{0xFF}));
  }

  flutter::TestEngine engine_;
};

TEST_F(ChannelBindingTest, AnswersTravelAsEnvelopes) {
  // Sent before LoadCore(), so the lookup of the core's function fails and the error envelope can
  // be checked, its details being null.
  const MethodAnswer missing = Send(flutter::EncodeStandardMethodCall("get_tunnel_version"));
  EXPECT_EQ(missing.kind, MethodAnswer::Kind::kError);
  EXPECT_EQ(missing.error_code, "symbol_not_found");
  EXPECT_EQ(missing.error_message, "Failed to lookup TunnelVersion");
  EXPECT_TRUE(missing.value.IsNull());

  LoadCore();
  const MethodAnswer version = Send(flutter::EncodeStandardMethodCall("get_tunnel_version"));
  EXPECT_EQ(version.kind, MethodAnswer::Kind::kSuccess);
  EXPECT_TRUE(std::holds_alternative<std::string>(version.value));

  const MethodAnswer from_worker = Send(flutter::EncodeStandardMethodCall("install_driver"));
  EXPECT_EQ(from_worker.kind, MethodAnswer::Kind::kSuccess);
  EXPECT_EQ(from_worker.value, EncodableValue(int32_t{0}));

  // A success without a value has no form of its own in the envelope; it arrives as null.
  const MethodAnswer repaired = Send(flutter::EncodeStandardMethodCall("repair_network"));
  EXPECT_EQ(repaired.kind, MethodAnswer::Kind::kSuccess);
  EXPECT_TRUE(repaired.value.IsNull());

  // The channel's name for this method carries the prefix "op_", so the name without it is
  // unknown.
  EXPECT_EQ(Send(flutter::EncodeStandardMethodCall("uninstall_driver")).kind, MethodAnswer::Kind::kNotImplemented);
}

TEST_F(ChannelBindingTest, BytesThatAreNoMethodCallNeverReachTheHandler) {
  LoadCore();
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{7, 3, 'o', 'f'},
                                            std::vector<uint8_t>{3, 1, 0, 0, 0}}) {
    EXPECT_EQ(Send(bytes).kind, MethodAnswer::Kind::kNotImplemented);
  }
  // The core is loaded and journals its calls, so empty lists show that no switch-off reached it.
  EXPECT_TRUE(CallsOf("op_tunnel_off").empty());
  EXPECT_TRUE(CallsOf("op_proxy_off").empty());
}

TEST_F(ChannelBindingTest, AnAnswerAfterTheEngineHasGoneIsDropped) {
  LoadCore();
  // The delay keeps the worker inside the core for 300 ms, long enough for the engine to shut down
  // before the answer is due.
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_install_driver=300");
  const auto id = engine_.Deliver(kVpnChannelName, flutter::EncodeStandardMethodCall("install_driver"));
  engine_.Shutdown();
  // Without this wait, a missing answer could just mean that the worker had not finished yet.
  ASSERT_TRUE(app_op_sim::WaitForJournal(
      journal_path_.string(),
      [](const auto& lines) { return app_op_sim::CountJournalLines(lines, "return", "op_install_driver") == 1; },
      kPatience));
  // The worker answers right after the core returns; give that answer every
  // chance to arrive before looking.
  const auto late = engine_.WaitForResponse(id, std::chrono::milliseconds(500));
  EXPECT_FALSE(late.has_value());
  EXPECT_EQ(engine_.ResponseCount(id), 0u);
}

}  // namespace
}  // namespace corvane::testing
