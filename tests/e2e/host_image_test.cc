// What corvane.exe offers the platform before it runs: the firebase_core
// plugin lives in the executable, which must export the plugin's
// registration function.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/unique_handle.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

TEST(HostImageTest, ExportsTheFirebaseCoreRegistration) {
  // Mapped without running anything of it or loading what it imports.
  const UniqueModule image(
      LoadLibraryExW((ExecutableFolder() / "corvane.exe").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
  ASSERT_TRUE(image) << GetLastError();
  EXPECT_NE(GetProcAddress(image.get(), "FirebaseCorePluginCApiRegisterWithRegistrar"), nullptr);
}

}  // namespace
}  // namespace corvane::testing
