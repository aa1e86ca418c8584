// UTF-8 from the channel to the UTF-16 the Windows APIs take.
#ifndef CORVANE_BRIDGE_TEXT_CONVERSION_H_
#define CORVANE_BRIDGE_TEXT_CONVERSION_H_

#include <string>
#include <string_view>

namespace corvane {

// Embedded NULs survive; malformed UTF-8 is replaced (U+FFFD), not rejected.
std::wstring Utf8ToWide(std::string_view text);

}  // namespace corvane

#endif  // CORVANE_BRIDGE_TEXT_CONVERSION_H_
