// docs/channel.md documents every method of both channels, and no method the
// handlers do not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bridge/debug_channel_handler.h"
#include "bridge/vpn_channel_handler.h"
#include "bridge/vpn_methods.h"
#include "tests/docs/documented_methods.h"
#include "tests/support/channel_test.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

using Names = std::vector<std::string>;

// The one method of the debug channel. The Windows build also asks the
// handler itself (below); natively the handler is not built.
const Names kDebugMethods = {"OutputDebugString"};

class ChannelDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream document(ExecutableFolder() / "docs" / "channel.md");
    ASSERT_TRUE(document) << "docs/channel.md was not copied beside the test";
    methods_ = DocumentedMethods(document);
  }

  std::map<std::string, Names> methods_;
};

// Names in `left` that are not in `right`, as one line for a failure message.
std::string Missing(const Names& left, const Names& right) {
  std::string missing;
  for (const auto& name : left) {
    if (std::find(right.begin(), right.end(), name) == right.end()) {
      missing += " \"" + name + "\"";
    }
  }
  return missing.empty() ? " none" : missing;
}

Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ChannelDocTest, DocumentsExactlyTheVpnHandlersMethods) {
  const Names table(std::begin(vpn_methods::kAll), std::end(vpn_methods::kAll));
  const Names& documented = methods_[kVpnChannelName];
  EXPECT_EQ(Sorted(documented), Sorted(table))
      << "undocumented:" << Missing(table, documented)
      << "; documented but not handled:" << Missing(documented, table) << " (or documented twice)";
}

TEST_F(ChannelDocTest, DocumentsExactlyTheDebugHandlersMethod) {
  EXPECT_EQ(Sorted(methods_[kDebugChannelName]), kDebugMethods);
#ifdef _WIN32
  for (const auto& method : methods_[kDebugChannelName]) {
    SCOPED_TRACE(method);
    EXPECT_TRUE(CallHandler(DebugChannelHandler, method)->Single().IsSuccess());
  }
#endif
}

TEST_F(ChannelDocTest, DocumentsNoOtherChannel) {
  for (const auto& [channel, names] : methods_) {
    EXPECT_TRUE(channel == kVpnChannelName || channel == kDebugChannelName) << channel;
  }
}

}  // namespace
}  // namespace corvane::testing
