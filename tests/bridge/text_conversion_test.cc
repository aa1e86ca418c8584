#include "bridge/text_conversion.h"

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

}  // namespace
}  // namespace corvane
