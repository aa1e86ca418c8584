#include "base/text_conversion.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(TextConversionTest, Utf8ToWide) {
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(Utf8ToWide("Corvane"), L"Corvane");
  EXPECT_EQ(Utf8ToWide("C:\\Programme\\K\xc3\xbchl"), L"C:\\Programme\\K\u00fchl");
  EXPECT_EQ(Utf8ToWide("\xe6\xb5\x8b\xe8\xaf\x95"), L"\u6d4b\u8bd5");
  EXPECT_EQ(Utf8ToWide(std::string_view("a\0b", 3)), std::wstring(L"a\0b", 3));
  // Outside the basic plane: one code point, two UTF-16 units on Windows.
  EXPECT_EQ(Utf8ToWide("\xf0\x9f\x9a\x80"), std::wstring(L"\U0001F680"));
  // Malformed input is replaced, not rejected.
  const std::wstring replaced = Utf8ToWide("a\xff" "b");
  EXPECT_EQ(replaced.front(), L'a');
  EXPECT_EQ(replaced.back(), L'b');
  EXPECT_NE(replaced.find(L'\uFFFD'), std::wstring::npos);
}

#ifdef _WIN32
TEST(TextConversionTest, WideToUtf8) {
  EXPECT_EQ(WideToUtf8(nullptr), "");
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(WideToUtf8(L"--tray"), "--tray");
  EXPECT_EQ(WideToUtf8(L"K\u00fchl \u6d4b\u8bd5 \U0001F680"), "K\xc3\xbchl \xe6\xb5\x8b\xe8\xaf\x95 \xf0\x9f\x9a\x80");
  // An unpaired surrogate makes the whole argument empty, not a replacement.
  const wchar_t lone_high[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  const wchar_t lone_low[] = {static_cast<wchar_t>(0xDC00), 0};
  EXPECT_EQ(WideToUtf8(lone_high), "");
  EXPECT_EQ(WideToUtf8(lone_low), "");
}
#endif

}  // namespace
}  // namespace corvane
