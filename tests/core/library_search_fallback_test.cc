// Loading the core where the system refuses the safe search flags (Windows 7
// and 8 without their loader update), through the loader's system calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/library_loader.h"

namespace corvane::testing {
namespace {

constexpr uint32_t kSafeSearch = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

// What the fake system answers to the safe flags; any other flags load, and
// what they load is a library the process holds anyway, for the outcome's
// owner to free.
DWORD refusal_of_safe_flags = 0;
std::vector<uint32_t> flags_asked;

system_loader::LoadOutcome FakeLoad(const system_loader::NativeString&, uint32_t flags) {
  flags_asked.push_back(flags);
  if (flags == kSafeSearch && refusal_of_safe_flags != 0) {
    return {UniqueModule(), refusal_of_safe_flags};
  }
  return {UniqueModule(LoadLibraryW(L"kernel32.dll")), 0};
}

TEST(LibrarySearchFallbackTest, OnlyARefusalOfTheFlagsFallsBackToTheFullPath) {
  struct Case {
    const char* what;
    DWORD refusal;
    std::vector<uint32_t> flags;
    bool loaded;
  };
  const Case cases[] = {
      {"flags known", 0, {kSafeSearch}, true},
      {"flags refused", ERROR_INVALID_PARAMETER, {kSafeSearch, LOAD_WITH_ALTERED_SEARCH_PATH}, true},
      {"library missing", ERROR_MOD_NOT_FOUND, {kSafeSearch}, false},
      {"a dependency refused", ERROR_ACCESS_DENIED, {kSafeSearch}, false},
      {"not a library", ERROR_BAD_EXE_FORMAT, {kSafeSearch}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refusal_of_safe_flags = c.refusal;
    flags_asked.clear();
    const system_loader::LoadOutcome outcome = system_loader::LoadModuleWith(L"C:\\Corvane\\app-op.dll", FakeLoad);
    EXPECT_EQ(flags_asked, c.flags);
    EXPECT_EQ(static_cast<bool>(outcome.module), c.loaded);
    EXPECT_EQ(outcome.error, c.loaded ? 0u : static_cast<uint32_t>(c.refusal));
  }
}

}  // namespace
}  // namespace corvane::testing
