#include "channel/channel_arguments.h"

#include <variant>

namespace corvane {

ArgumentMap CopyArgumentMap(const flutter::EncodableValue* arguments) {
  if (arguments != nullptr) {
    if (const auto* map = std::get_if<flutter::EncodableMap>(arguments)) {
      return *map;
    }
  }
  return {};
}

std::string ReadStringArgument(const ArgumentMap& arguments, std::string_view key) {
  // Only an entry whose key is this same string matches; a key stored as
  // another kind compares unequal by kind.
  const auto entry = arguments.find(flutter::EncodableValue(std::string(key)));
  if (entry == arguments.end()) {
    return {};
  }
  if (const auto* text = std::get_if<std::string>(&entry->second)) {
    return *text;
  }
  return {};
}

}  // namespace corvane
