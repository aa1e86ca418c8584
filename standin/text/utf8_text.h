// UTF-16 and UTF-8 for the stand-ins, which may not use the product's own
// conversion.
#ifndef CORVANE_STANDIN_TEXT_UTF8_TEXT_H_
#define CORVANE_STANDIN_TEXT_UTF8_TEXT_H_

#include <string>
#include <string_view>

namespace corvane::standin {

// Unpaired surrogates become U+FFFD, so a path still shows as given where it
// can. Null gives the empty string.
std::string WideToUtf8(std::wstring_view text);
std::string WideToUtf8(const wchar_t* text);

// Malformed UTF-8 becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view text);

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TEXT_UTF8_TEXT_H_
