// The owners give back exactly what they hold, once, on every path: a kind
// that counts its frees shows the paths; the system's own kinds show that
// the right call is made.
#include "base/unique_handle.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <sddl.h>
#endif

#include <utility>
#include <vector>

namespace corvane {
namespace {

// Handles are small numbers; 0 holds nothing. Every free is written down.
struct CountedKind {
  using Handle = int;
  static bool IsNone(Handle handle) { return handle == 0; }
  static void Free(Handle handle) { freed.push_back(handle); }
  static std::vector<int> freed;
};
std::vector<int> CountedKind::freed;
using Counted = UniqueResource<CountedKind>;

TEST(UniqueResourceTest, EachHeldHandleIsFreedOnceOnEveryPath) {
  struct Case {
    const char* name;
    void (*run)();
    std::vector<int> freed;
  };
  const Case cases[] = {
      {"end of scope", [] { const Counted owner(1); }, {1}},
      {"nothing held", [] { const Counted owner; }, {}},
      {"reset to another", [] {
         Counted owner(1);
         owner.reset(2);
       }, {1, 2}},
      {"released", [] {
         Counted owner(1);
         EXPECT_EQ(owner.release(), 1);
         EXPECT_FALSE(owner);
       }, {}},
      {"moved out", [] {
         Counted from(1);
         const Counted to(std::move(from));
         EXPECT_EQ(to.get(), 1);
       }, {1}},
      {"moved over a held one", [] {
         Counted from(1);
         Counted to(2);
         to = std::move(from);
         EXPECT_EQ(CountedKind::freed, std::vector<int>{2});
       }, {2, 1}},
      {"received over a held one", [] {
         Counted owner(1);
         *owner.Receive() = 2;
         EXPECT_EQ(owner.get(), 2);
       }, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountedKind::freed.clear();
    c.run();
    EXPECT_EQ(CountedKind::freed, c.freed);
  }
}

#ifdef _WIN32
TEST(UniqueHandleTest, ClosesTheKernelHandleAndTakesInvalidAsNone) {
  HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(raw, nullptr);
  {
    const UniqueHandle event(raw);
    EXPECT_TRUE(event);
  }
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(raw, &flags)) << "the event is still open";

  UniqueHandle invalid(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(invalid);
}

TEST(UniqueModuleTest, FreesTheLibraryItLoaded) {
  // A system library nothing in this test program loads by itself.
  constexpr wchar_t kLibrary[] = L"msimg32.dll";
  ASSERT_EQ(GetModuleHandleW(kLibrary), nullptr);
  {
    const UniqueModule library(LoadLibraryW(kLibrary));
    ASSERT_TRUE(library);
    EXPECT_EQ(GetModuleHandleW(kLibrary), library.get());
  }
  EXPECT_EQ(GetModuleHandleW(kLibrary), nullptr) << "the library is still loaded";
}

TEST(UniqueLocalMemoryTest, HoldsWhatAConversionHandsOut) {
  UniqueLocalMemory<PSID> sid;
  ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-5-32-545", sid.Receive()));
  ASSERT_TRUE(sid);
  EXPECT_TRUE(IsValidSid(sid.get()));
}
#endif

}  // namespace
}  // namespace corvane
