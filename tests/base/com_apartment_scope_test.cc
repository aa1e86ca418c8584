// The apartment scope meets Windows directly: it enters a single-threaded
// apartment and leaves it, and never leaves one it did not enter.
#include "base/com_apartment_scope.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <thread>

namespace corvane {
namespace {

TEST(ComApartmentScopeTest, MakesTheThreadSingleThreadedForItsLifetime) {
  std::thread([] {
    {
      const ComApartmentScope apartment;
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    }
    // Left again: the thread may now join the multithreaded apartment.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(joined, S_OK);
    if (SUCCEEDED(joined)) {
      CoUninitialize();
    }
  }).join();
}

TEST(ComApartmentScopeTest, LeavesAnotherApartmentAsItFoundIt) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
      const ComApartmentScope apartment;
    }
    // Still in the multithreaded apartment: joining again only counts up.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
  }).join();
}

}  // namespace
}  // namespace corvane
