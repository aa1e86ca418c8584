// UTF-16 and UTF-8 for the engine library.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_UTF8_TEXT_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_UTF8_TEXT_H_

#include <string>

namespace flutter {

// Null gives the empty string; unpaired surrogates become U+FFFD, so a path
// still shows as given where it can.
std::string WideToUtf8(const wchar_t* text);
std::string WideToUtf8(const std::wstring& text);

// Malformed UTF-8 becomes U+FFFD.
std::wstring Utf8ToWide(const std::string& text);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_UTF8_TEXT_H_
