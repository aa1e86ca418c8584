// Text between the channel's UTF-8 and the UTF-16 of the Windows APIs.
//
// The one rule for text that does not convert: whatever goes into Windows
// keeps going, with each malformed UTF-8 sequence replaced by U+FFFD, so a
// log line or a name is never dropped for one bad byte; whatever comes out
// of Windows into the channel or a message is either exact or empty, so a
// command-line argument with an unpaired surrogate is left empty in its own
// place rather than changed into some other text.
#ifndef CORVANE_BASE_TEXT_CONVERSION_H_
#define CORVANE_BASE_TEXT_CONVERSION_H_

#include <string>
#include <string_view>

namespace corvane {

// Embedded NULs survive; malformed UTF-8 is replaced (U+FFFD), not rejected.
std::wstring Utf8ToWide(std::string_view text);

// UTF-8 of a NUL-terminated UTF-16 text (natively, of code points); empty
// for null, for empty text and for text that does not convert (an unpaired
// surrogate, natively also a value above U+10FFFF).
std::string WideToUtf8(const wchar_t* text);

}  // namespace corvane

#endif  // CORVANE_BASE_TEXT_CONVERSION_H_
