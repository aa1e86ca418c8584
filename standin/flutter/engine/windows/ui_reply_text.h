// How the stand-in user interface shows the answer to one of its calls.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_UI_REPLY_TEXT_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_UI_REPLY_TEXT_H_

#include <cstdint>
#include <string>
#include <vector>

namespace flutter {

// "ok", "ok <value>", "error <code>: <message>", "not implemented" (the
// empty answer) or "unreadable reply"; UTF-8.
std::string DescribeReply(const std::vector<uint8_t>& reply);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_UI_REPLY_TEXT_H_
