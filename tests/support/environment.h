// Process environment and files for tests, the same on Windows and Linux.
#ifndef CORVANE_TESTS_SUPPORT_ENVIRONMENT_H_
#define CORVANE_TESTS_SUPPORT_ENVIRONMENT_H_

#include <filesystem>
#include <string>

namespace corvane::testing {

// Sets or clears a variable of the process environment (the one the core
// library reads, not a copy of the C runtime's). A loaded simulated core is
// told when one of its settings changes.
void SetEnvironment(const std::string& name, const std::string& value);
void ClearEnvironment(const std::string& name);

// The folder of the running test executable.
std::filesystem::path ExecutableFolder();

// A path as UTF-8 text, the form the host's messages use.
std::string PathToUtf8(const std::filesystem::path& path);

// A fresh, empty folder of its own under the system's temporary folder.
std::filesystem::path MakeTempFolder(const std::string& hint);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_ENVIRONMENT_H_
