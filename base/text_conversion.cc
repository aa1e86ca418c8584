// One decoder and one encoder for both systems: the Windows API's
// conversions are not the same on every Windows version nor under Wine in
// how many U+FFFD a malformed sequence becomes, and the native builds
// (sanitizers, fuzzing) must run the conversion that ships.
#include "base/text_conversion.h"

#include <cstdint>

namespace corvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// How many bytes follow `lead` and the range the first of them must lie in,
// so that no overlong form, surrogate or value above U+10FFFF gets past it.
struct Lead {
  int extra = 0;
  uint8_t first_low = 0x80;
  uint8_t first_high = 0xBF;
};

bool ReadLead(uint8_t lead, Lead& shape) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    shape = {1, 0x80, 0xBF};
  } else if (lead == 0xE0) {
    shape = {2, 0xA0, 0xBF};
  } else if (lead == 0xED) {
    shape = {2, 0x80, 0x9F};
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    shape = {2, 0x80, 0xBF};
  } else if (lead == 0xF0) {
    shape = {3, 0x90, 0xBF};
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    shape = {3, 0x80, 0xBF};
  } else if (lead == 0xF4) {
    shape = {3, 0x80, 0x8F};
  } else {
    return false;
  }
  return true;
}

// Decodes one code point at `pos` and advances past it. A malformed
// sequence yields one U+FFFD for its longest start that could still have
// become a valid sequence (at least one byte), the rule Unicode recommends
// and Windows applies.
char32_t DecodeOne(std::string_view text, size_t& pos) {
  const auto lead = static_cast<uint8_t>(text[pos++]);
  if (lead < 0x80) {
    return lead;
  }
  Lead shape;
  if (!ReadLead(lead, shape)) {
    return kReplacement;
  }
  char32_t point = lead & (0x3F >> shape.extra);
  for (int i = 0; i < shape.extra; ++i) {
    if (pos >= text.size()) {
      return kReplacement;
    }
    const auto next = static_cast<uint8_t>(text[pos]);
    const uint8_t low = i == 0 ? shape.first_low : 0x80;
    const uint8_t high = i == 0 ? shape.first_high : 0xBF;
    if (next < low || next > high) {
      return kReplacement;
    }
    point = (point << 6) | (next & 0x3F);
    ++pos;
  }
  return point;
}

bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

void AppendUtf8(char32_t point, std::string& utf8) {
  if (point < 0x80) {
    utf8 += static_cast<char>(point);
  } else if (point < 0x800) {
    utf8 += static_cast<char>(0xC0 | (point >> 6));
    utf8 += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (point >> 12));
    utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (point >> 18));
    utf8 += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (point & 0x3F));
  }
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

std::string WideToUtf8(const wchar_t* text) {
  if (text == nullptr) {
    return {};
  }
  std::string utf8;
  for (const wchar_t* cursor = text; *cursor != L'\0'; ++cursor) {
    char32_t point = static_cast<char32_t>(*cursor);
    if constexpr (sizeof(wchar_t) == 2) {
      point &= 0xFFFF;
      if (point >= 0xD800 && point <= 0xDBFF) {
        const char32_t low = static_cast<char32_t>(cursor[1]) & 0xFFFF;
        if (low < 0xDC00 || low > 0xDFFF) {
          return {};
        }
        point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
        ++cursor;
      } else if (IsSurrogate(point)) {
        return {};
      }
    } else if (IsSurrogate(point) || point > 0x10FFFF) {
      return {};
    }
    AppendUtf8(point, utf8);
  }
  return utf8;
}

}  // namespace corvane
