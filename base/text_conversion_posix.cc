// The native test build has no MultiByteToWideChar: the same conversion,
// decoded by hand into the platform's wchar_t.
#include "base/text_conversion.h"

#include <cstdint>

namespace corvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`, advancing it; malformed input yields the
// replacement character and consumes one byte.
char32_t DecodeOne(std::string_view text, size_t& pos) {
  const auto lead = static_cast<uint8_t>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t point = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, point = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, point = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, point = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  size_t cursor = pos;
  for (int i = 0; i < extra; ++i, ++cursor) {
    if (cursor >= text.size() || (static_cast<uint8_t>(text[cursor]) & 0xC0) != 0x80) {
      return kReplacement;
    }
    point = (point << 6) | (static_cast<uint8_t>(text[cursor]) & 0x3F);
  }
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    return kReplacement;
  }
  pos = cursor;
  return point;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const char32_t point = DecodeOne(text, pos);
    if constexpr (sizeof(wchar_t) == 2) {
      if (point >= 0x10000) {
        wide.push_back(static_cast<wchar_t>(0xD800 + ((point - 0x10000) >> 10)));
        wide.push_back(static_cast<wchar_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        continue;
      }
    }
    wide.push_back(static_cast<wchar_t>(point));
  }
  return wide;
}

}  // namespace corvane
