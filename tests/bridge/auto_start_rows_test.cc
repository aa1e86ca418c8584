// The two auto-start methods reach their operations on workers, with what
// they read from the arguments. (That the operations run inside an apartment
// of their own is the auto-start tests' business.)
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/auto_start_double.h"
#include "tests/support/channel_test.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;

class AutoStartRowsTest : public ChannelTest {};

TEST_F(AutoStartRowsTest, IsAutoStartEnabledAnswersTheQueryForTheConvertedName) {
  AutoStartDouble::SetQueryAnswer(true);
  const Answer named = Call("is_auto_start_enabled", Args({{"taskName", EncodableValue("Corvane \u2602")}}))->Single();
  AutoStartDouble::SetQueryAnswer(false);
  const Answer numbered = Call("is_auto_start_enabled", Args({{"taskName", EncodableValue(7)}}))->Single();

  EXPECT_EQ(*named.value, EncodableValue(true));
  EXPECT_EQ(*numbered.value, EncodableValue(false));
  EXPECT_NE(named.thread, std::this_thread::get_id());
  const auto queries = AutoStartDouble::Queries();
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(queries[0].task_name, std::wstring(L"Corvane \u2602"));
  EXPECT_EQ(queries[1].task_name, std::wstring());
}

TEST_F(AutoStartRowsTest, SetAutoStartGetsACopyOfTheWholeMap) {
  const auto arguments = Args({{"enable", EncodableValue("1")},
                               {"taskName", EncodableValue("Corvane")},
                               {"appPath", EncodableValue("C:\\Corvane\\corvane.exe")},
                               {"extra", EncodableValue(3)}});
  const Answer answer = Call("set_auto_start", arguments)->Single();
  EXPECT_TRUE(answer.IsSuccess());
  EXPECT_NE(answer.thread, std::this_thread::get_id());
  const auto sets = AutoStartDouble::Sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(EncodableValue(sets[0].arguments), arguments);
}

}  // namespace
}  // namespace corvane::testing
