// The process's command line as the Dart entry point receives it.
#ifndef CORVANE_RUNNER_PROCESS_ARGUMENTS_H_
#define CORVANE_RUNNER_PROCESS_ARGUMENTS_H_

#include <string>
#include <vector>

namespace corvane {

// Every argument after the program path, as UTF-8, read afresh from the
// command line. An argument that does not convert becomes an empty string in
// its own position, so positions never shift.
std::vector<std::string> ReadProcessArguments();

// UTF-8 of a NUL-terminated UTF-16 text; empty for null, for empty text and
// for text that does not convert (an unpaired surrogate).
std::string WideToUtf8(const wchar_t* text);

// Whether "--tray" (exactly) is among the arguments.
bool HasTrayArgument(const std::vector<std::string>& arguments);

}  // namespace corvane

#endif  // CORVANE_RUNNER_PROCESS_ARGUMENTS_H_
