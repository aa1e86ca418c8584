// The process environment as it is at the moment of the call. On Windows the
// library carries its own static C runtime, whose copy of the environment is
// frozen when the library loads; reading through the system instead sees what
// the host or a test set afterwards.
#ifndef CORVANE_STANDIN_APP_OP_ENVIRONMENT_H_
#define CORVANE_STANDIN_APP_OP_ENVIRONMENT_H_

#include <filesystem>
#include <optional>
#include <string>

namespace corvane::app_op_sim {

// The value as UTF-8; nothing when the variable is not set.
std::optional<std::string> ReadEnvironment(const char* name);

// The value as a file path, without a round trip through a narrow code page.
std::optional<std::filesystem::path> ReadEnvironmentPath(const char* name);

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_ENVIRONMENT_H_
