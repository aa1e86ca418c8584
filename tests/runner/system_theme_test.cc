#include "runner/system_theme.h"

#include <gtest/gtest.h>

#include <optional>

namespace corvane {
namespace {

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kValue[] = L"AppsUseLightTheme";

// Puts the user's theme value back as it was when the test ends.
class SystemThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalize, kValue, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
        ERROR_SUCCESS) {
      saved_ = value;
    }
  }
  void TearDown() override {
    if (saved_) {
      Set(*saved_);
    } else {
      Remove();
    }
  }

  static void Set(DWORD value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kValue, REG_DWORD, &value, sizeof(value)),
              ERROR_SUCCESS);
  }
  static void Remove() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, kValue); }

  std::optional<DWORD> saved_;
};

TEST_F(SystemThemeTest, DarkExactlyWhenAppsDoNotUseTheLightTheme) {
  Set(0);
  EXPECT_EQ(PrefersDarkTheme(), std::optional<bool>(true));
  Set(1);
  EXPECT_EQ(PrefersDarkTheme(), std::optional<bool>(false));
  Set(7);
  EXPECT_EQ(PrefersDarkTheme(), std::optional<bool>(false));
  Remove();
  EXPECT_EQ(PrefersDarkTheme(), std::nullopt);

  const wchar_t text[] = L"0";
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, kValue, REG_SZ, text, sizeof(text)), ERROR_SUCCESS);
  EXPECT_EQ(PrefersDarkTheme(), std::nullopt);
}

}  // namespace
}  // namespace corvane
