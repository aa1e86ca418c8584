// The seven driver and maintenance methods against the simulated core.
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/channel_test.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;

class DriverOperationsTest : public ChannelTest {
 protected:
  // Loads the simulated core for each test, so that the methods find their functions.
  void SetUp() override {
    ChannelTest::SetUp();
    LoadCore();
  }
};

TEST_F(DriverOperationsTest, AnswersCarryTheCoreResultsUnchanged) {
  // Sets three different results, one of them negative, so that a mixed-up method or a lost sign
  // would show.
  SetEnvironment("APP_OP_SIM_RESULTS", "op_install_driver=7,op_uninstall_driver=-5,op_detect_vm=3");
  struct Case {
    const char* method;
    EncodableValue expected;
    bool on_platform_thread;
  };
  const Case cases[] = {
      {"install_driver", EncodableValue(int32_t{7}), false},
      {"op_uninstall_driver", EncodableValue(int32_t{-5}), false},
      {"detect_vm", EncodableValue(int32_t{3}), false},
      {"tunnel_property", EncodableValue(std::string()), true},  // no key: an unknown property
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Single() yields the finished answer, so each case is over before the next one calls.
    const Answer answer = Call(c.method)->Single();
    ASSERT_TRUE(answer.IsSuccess()) << answer.code;
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(*answer.value, c.expected);
    // The test's own thread plays the platform thread: an answer given there ran inline, one from
    // another thread came from a worker.
    EXPECT_EQ(answer.thread == std::this_thread::get_id(), c.on_platform_thread);
  }
}

TEST_F(DriverOperationsTest, RepairAnswersNoValueWhateverTheCoreDid) {
  const Answer answer = Call("repair_network")->Single();
  EXPECT_TRUE(answer.IsSuccess());
  // The answer itself has no value here; it turns into null only when a codec encodes it.
  EXPECT_FALSE(answer.value.has_value());
  // The answer says nothing about the core's result, so the journal has to prove that the call was
  // made.
  EXPECT_EQ(CallsOf("op_repair_network").size(), 1u);
}

TEST_F(DriverOperationsTest, TextArgumentsOfOtherKindsReadAsEmpty) {
  EXPECT_TRUE(Call("detect_vm", Args({{"fields", EncodableValue(true)}}))->Single().IsSuccess());
  EXPECT_TRUE(Call("detect_vm", Args({{"fields", EncodableValue("cpu,bios")}}))->Single().IsSuccess());
  // Here the arguments are a list and not a map, so there is no key to look up at all.
  EXPECT_TRUE(Call("tunnel_property", EncodableValue(flutter::EncodableList{EncodableValue("key")}))
                  ->Single()
                  .IsSuccess());
  EXPECT_TRUE(Call("tunnel_property", Args({{"key", EncodableValue(5)}}))->Single().IsSuccess());

  // Each call was answered before the next was made, so the journal keeps their order: the boolean
  // first, read as empty, then the text.
  const auto detect = CallsOf("op_detect_vm");
  ASSERT_EQ(detect.size(), 2u);
  EXPECT_EQ(detect[0].args, std::vector<std::string>{""});
  EXPECT_EQ(detect[1].args, std::vector<std::string>{"cpu,bios"});
  for (const auto& line : CallsOf("op_tunnel_property")) {
    EXPECT_EQ(line.args, std::vector<std::string>{""});
  }
}

TEST_F(DriverOperationsTest, TextAnswers) {
  const Answer state = Call("tunnel_property", Args({{"key", EncodableValue("state")}}))->Single();
  ASSERT_TRUE(state.IsSuccess());
  EXPECT_FALSE(std::get<std::string>(*state.value).empty());

  const Answer version = Call("get_tunnel_version")->Single();
  ASSERT_TRUE(version.IsSuccess());
  EXPECT_EQ(version.thread, std::this_thread::get_id());
  // Copied unchanged from what the core returned.
  std::string returned;
  // Keeps the text of the last op_version return in the journal, the one that belongs to the call
  // just answered.
  for (const auto& line : Journal()) {
    if (line.kind == "return" && line.name == "op_version") returned = line.args.back();
  }
  EXPECT_EQ(*version.value, EncodableValue(returned));
  // Rules out that the comparison above passed merely because both texts were empty.
  EXPECT_FALSE(returned.empty());

  // Asked twice, because the identifier must stay the same from one call to the next.
  const Answer first_id = Call("get_device_id")->Single();
  const Answer second_id = Call("get_device_id")->Single();
  ASSERT_TRUE(first_id.IsSuccess());
  EXPECT_NE(first_id.thread, std::this_thread::get_id());
  EXPECT_EQ(*first_id.value, *second_id.value);
}

TEST_F(DriverOperationsTest, NullTextsFromTheCore) {
  // Makes the three text functions return null. The methods treat this differently: the version
  // and the device identifier become errors, each with its own code, while a property becomes an
  // empty text.
  SetEnvironment("APP_OP_SIM_RESULTS", "op_version=null,op_device_id=null,op_tunnel_property=null");
  const Answer version = Call("get_tunnel_version")->Single();
  EXPECT_TRUE(version.IsError("version_not_found", "Tunnel version not found"));
  EXPECT_EQ(version.thread, std::this_thread::get_id());

  const Answer id = Call("get_device_id")->Single();
  EXPECT_TRUE(id.IsError("device_id_not_found", "Device ID not found"));
  EXPECT_NE(id.thread, std::this_thread::get_id());

  const Answer property = Call("tunnel_property", Args({{"key", EncodableValue("state")}}))->Single();
  ASSERT_TRUE(property.IsSuccess());
  EXPECT_EQ(*property.value, EncodableValue(std::string()));
}

TEST_F(DriverOperationsTest, TwoWorkersMayBeInsideTheCoreAtOnce) {
  // With 800 ms inside each call, the second worker has ample time to enter the core before the
  // first one leaves.
  SetEnvironment("APP_OP_SIM_DELAYS_MS", "op_install_driver=800,op_uninstall_driver=800");
  // Both calls are made before either answer is awaited; waiting for the first here would put them
  // one after the other.
  const auto install = Call("install_driver");
  const auto uninstall = Call("op_uninstall_driver");
  EXPECT_TRUE(install->Single().IsSuccess());
  EXPECT_TRUE(uninstall->Single().IsSuccess());
  // Both calls were made before either returned.
  int64_t last_call = 0, first_return = INT64_MAX;
  // Finds the later of the two calls and the earlier of the two returns. With calls at 10 and 30
  // ms and returns at 810 and 830 ms, 30 < 810 shows an overlap; run in turn, the second call
  // would come no earlier than the first return.
  for (const auto& line : Journal()) {
    if (line.name != "op_install_driver" && line.name != "op_uninstall_driver") continue;
    if (line.kind == "call") last_call = std::max(last_call, line.ns);
    if (line.kind == "return") first_return = std::min(first_return, line.ns);
  }
  EXPECT_LT(last_call, first_return);
}

}  // namespace
}  // namespace corvane::testing
