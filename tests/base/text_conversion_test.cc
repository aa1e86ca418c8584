#include "base/text_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  EXPECT_EQ(Utf8ToWide("\xf4\x8f\xbf\xbf"), std::wstring(L"\U0010FFFF"));
}

struct MalformedUtf8 {
  const char* what;
  std::string_view text;
  std::wstring wide;
};

// Each malformed sequence becomes one U+FFFD per longest start that could
// still have been valid, the same in both builds: the exact text, so that a
// change in how many replacements appear, or what survives beside them,
// fails here.
TEST(TextConversionTest, MalformedUtf8IsReplacedTheSameWayEverywhere) {
  const MalformedUtf8 cases[] = {
      {"two-byte sequence cut at the end", "a\xc3", L"a\uFFFD"},
      {"three-byte sequence cut at the end", "\xe6\xb5", L"\uFFFD"},
      {"three-byte sequence cut before a letter", "\xe6\xb5z", L"\uFFFDz"},
      {"four-byte sequence cut at the end", "\xf0\x9f\x9a", L"\uFFFD"},
      {"four-byte sequence cut before a valid one", "\xf0\x9f\xc3\xbc", L"\uFFFD\u00fc"},
      {"lone continuation bytes", "\x80\xbf", L"\uFFFD\uFFFD"},
      {"bytes that never start a sequence", "\xfe\xff", L"\uFFFD\uFFFD"},
      {"overlong slash in two bytes", "\xc0\xaf", L"\uFFFD\uFFFD"},
      {"overlong in two bytes, highest", "\xc1\xbf", L"\uFFFD\uFFFD"},
      {"overlong slash in three bytes", "\xe0\x80\xaf", L"\uFFFD\uFFFD\uFFFD"},
      {"overlong slash in four bytes", "\xf0\x80\x80\xaf", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"high surrogate half in UTF-8", "\xed\xa0\x80", L"\uFFFD\uFFFD\uFFFD"},
      {"low surrogate half in UTF-8", "\xed\xbf\xbf", L"\uFFFD\uFFFD\uFFFD"},
      {"surrogate pair in UTF-8 (CESU)", "\xed\xa0\xbd\xed\xba\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"U+110000", "\xf4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a lead byte above U+10FFFF", "\xf5\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"five-byte form", "\xf8\x88\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"one bad byte between letters", "a\xff" "b", L"a\uFFFDb"},
      {"a replacement character itself", "\xef\xbf\xbd", L"\uFFFD"},
  };
  for (const MalformedUtf8& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.text), c.wide) << c.what;
  }
}

TEST(TextConversionTest, WideToUtf8) {
  EXPECT_EQ(WideToUtf8(nullptr), "");
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(WideToUtf8(L"--tray"), "--tray");
  EXPECT_EQ(WideToUtf8(L"K\u00fchl \u6d4b\u8bd5 \U0001F680 \U0010FFFF"),
            "K\xc3\xbchl \xe6\xb5\x8b\xe8\xaf\x95 \xf0\x9f\x9a\x80 \xf4\x8f\xbf\xbf");
}

// Units as the Windows API hands them over; natively wchar_t holds code
// points, so a surrogate there is a lone one whatever follows it.
std::wstring Units(std::initializer_list<unsigned> units) {
  std::wstring text;
  for (const unsigned unit : units) {
    text.push_back(static_cast<wchar_t>(unit));
  }
  return text;
}

// An unpaired surrogate makes the whole text empty, not a replacement.
TEST(TextConversionTest, UnpairedSurrogatesLeaveNothing) {
  const std::vector<std::pair<const char*, std::wstring>> cases = {
      {"high surrogate between letters", Units({'a', 0xD800, 'b'})},
      {"high surrogate at the end", Units({'a', 0xDBFF})},
      {"low surrogate alone", Units({0xDC00})},
      {"low surrogate before a high one", Units({0xDE00, 0xD83D})},
      {"two high surrogates", Units({0xD83D, 0xD83D, 0xDE80})},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_EQ(WideToUtf8(text.c_str()), "") << what;
  }
  // A pair converts, and so does the replacement character.
  if constexpr (sizeof(wchar_t) == 2) {
    EXPECT_EQ(WideToUtf8(Units({0xD83D, 0xDE80}).c_str()), "\xf0\x9f\x9a\x80");
  } else {
    EXPECT_EQ(WideToUtf8(Units({0x110000}).c_str()), "");
  }
  EXPECT_EQ(WideToUtf8(L"\uFFFD"), "\xef\xbf\xbd");
}

}  // namespace
}  // namespace corvane
