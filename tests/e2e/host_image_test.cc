// What corvane.exe offers the platform before it runs: the firebase_core
// plugin lives in the executable, which must export the plugin's
// registration function.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

struct ModuleFree {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};

TEST(HostImageTest, ExportsTheFirebaseCoreRegistration) {
  // Mapped without running anything of it or loading what it imports.
  const std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree> image(
      LoadLibraryExW((ExecutableFolder() / "corvane.exe").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
  ASSERT_NE(image, nullptr) << GetLastError();
  EXPECT_NE(GetProcAddress(image.get(), "FirebaseCorePluginCApiRegisterWithRegistrar"), nullptr);
}

}  // namespace
}  // namespace corvane::testing
