// Reading the arguments of a channel call. Every handler works on its own
// copy of the call's arguments, so nothing it keeps points into the call.
#ifndef CORVANE_CHANNEL_CHANNEL_ARGUMENTS_H_
#define CORVANE_CHANNEL_CHANNEL_ARGUMENTS_H_

#include <string>
#include <string_view>

#include "flutter/encodable_value.h"

namespace corvane {

using ArgumentMap = flutter::EncodableMap;

// A copy of the arguments when they are a map; an empty map for anything else
// (null, a list, a string, a number), so every key then reads as missing.
ArgumentMap CopyArgumentMap(const flutter::EncodableValue* arguments);

// The string stored under a string key; the empty string when the key is
// missing or its value is of another kind. Never fails.
std::string ReadStringArgument(const ArgumentMap& arguments, std::string_view key);

}  // namespace corvane

#endif  // CORVANE_CHANNEL_CHANNEL_ARGUMENTS_H_
