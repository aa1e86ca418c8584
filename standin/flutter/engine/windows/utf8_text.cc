/*
 * Converts between UTF-16 and UTF-8 in two passes each way: the first Windows call measures the
 * result, the second fills a string of exactly that size.
 */
#include "engine/windows/utf8_text.h"

#include <windows.h>

#include <climits>

namespace flutter {

std::string WideToUtf8(const wchar_t* text) {
  return text == nullptr ? std::string() : WideToUtf8(std::wstring(text));
}

std::string WideToUtf8(const std::wstring& text) {
  // The Windows calls take an int length and treat 0 as an error, so both cases end here, before
  // the cast.
  if (text.empty() || text.size() > INT_MAX) {
    return {};
  }
  const int length = static_cast<int>(text.size());
  // The explicit length keeps a terminator out of the count: U+00E9 alone gives 2.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) {
    return {};
  }
  std::string converted(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, converted.data(), size, nullptr, nullptr);
  return converted;
}

std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty() || text.size() > INT_MAX) {
    return {};
  }
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (size <= 0) {
    return {};
  }
  std::wstring converted(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(), size);
  return converted;
}

}  // namespace flutter
