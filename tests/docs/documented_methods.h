// Reads which methods the channel contract documents. A channel is a level-2
// heading naming it in backticks ("## Channel `com.tidewell.app/vpn`"); each
// of its methods is a level-3 heading that starts with the name in backticks
// ("### `access`"). Level-2 headings without a channel name end a channel's
// part; method headings outside a channel's part are not counted.
#ifndef CORVANE_TESTS_DOCS_DOCUMENTED_METHODS_H_
#define CORVANE_TESTS_DOCS_DOCUMENTED_METHODS_H_

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace corvane::testing {

// Channel name to its method names, in document order (repeats kept).
std::map<std::string, std::vector<std::string>> DocumentedMethods(std::istream& document);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_DOCS_DOCUMENTED_METHODS_H_
