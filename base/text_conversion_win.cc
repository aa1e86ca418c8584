/*
 * Each conversion calls the Windows API twice, first to measure and then to fill a string of that
 * size; a failure in either call gives an empty string.
 */
#include "base/text_conversion.h"

#include <windows.h>

#include <climits>
#include <cwchar>

namespace corvane {

std::wstring Utf8ToWide(std::string_view text) {
  // The API takes an int length and fails on zero, so both cases end before the cast.
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) {
    return {};
  }
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) {
    return {};
  }
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  const int written = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return wide;
}

std::string WideToUtf8(const wchar_t* text) {
  if (text == nullptr) {
    return {};
  }
  // WC_ERR_INVALID_CHARS: an unpaired surrogate fails the conversion rather
  // than turning into replacement characters.
  const int with_terminator = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  // The measured size counts the terminator: "abc" gives 4, so 3 here. Empty text gives 0 and a
  // failure -1, and both return empty below.
  const int size = with_terminator - 1;
  if (size <= 0) {
    return {};
  }
  std::string utf8(static_cast<size_t>(size), '\0');
  const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(std::wcslen(text)),
                                          utf8.data(), size, nullptr, nullptr);
  if (written == 0) {
    return {};
  }
  return utf8;
}

}  // namespace corvane
