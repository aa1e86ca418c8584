/*
 * Reads the document line by line in one pass, carrying two pieces of state: the channel whose
 * part it is in, if any, and whether it is inside a fenced code block. Headings change the channel
 * or add a method to it.
 */
#include "tests/docs/documented_methods.h"

#include <optional>
#include <string_view>

namespace corvane::testing {
namespace {

// The text between the first pair of backticks of a heading's title.
std::optional<std::string> FirstQuoted(std::string_view title) {
  const size_t open = title.find('`');
  if (open == std::string_view::npos) {
    return std::nullopt;
  }
  const size_t close = title.find('`', open + 1);
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(title.substr(open + 1, close - open - 1));
}

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::map<std::string, std::vector<std::string>> DocumentedMethods(std::istream& document) {
  std::map<std::string, std::vector<std::string>> methods;
  std::optional<std::string> channel;
  bool in_code_block = false;
  std::string line;
  while (std::getline(document, line)) {
    // getline splits at the line feed only, so a file with Windows line ends leaves a carriage
    // return here.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    // Fences toggle, so example headings inside a block are not counted.
    if (StartsWith(line, "```")) {
      in_code_block = !in_code_block;
      continue;
    }
    if (in_code_block) {
      continue;
    }
    if (StartsWith(line, "## ")) {
      channel = FirstQuoted(std::string_view(line).substr(3));
      // A quoted title without a slash is no channel name and ends the part like an unquoted one.
      if (channel && channel->find('/') == std::string::npos) {
        channel.reset();
      }
      if (channel) {
        // Creates the entry even if no method follows, so an empty channel still shows in the
        // result.
        methods[*channel];
      }
    } else if (StartsWith(line, "### `") && channel) {
      if (auto name = FirstQuoted(std::string_view(line).substr(4))) {
        methods[*channel].push_back(std::move(*name));
      }
    }
  }
  return methods;
}

}  // namespace corvane::testing
