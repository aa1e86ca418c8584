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

// Whether "--tray" (exactly) is among the arguments.
bool HasTrayArgument(const std::vector<std::string>& arguments);

}  // namespace corvane

#endif  // CORVANE_RUNNER_PROCESS_ARGUMENTS_H_
