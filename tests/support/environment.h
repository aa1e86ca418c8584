// Process environment and files for tests, the same on Windows and Linux.
#ifndef CORVANE_TESTS_SUPPORT_ENVIRONMENT_H_
#define CORVANE_TESTS_SUPPORT_ENVIRONMENT_H_

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::testing {

// The process environment through the system, not a copy of the C runtime's,
// so that a library with a runtime of its own (the simulated core) and a
// child process see every change; texts are UTF-8. A loaded simulated core
// is told when one of its settings changes.
std::optional<std::string> ReadEnvironment(const std::string& name);
void SetEnvironment(const std::string& name, const std::string& value);
void ClearEnvironment(const std::string& name);

// Sets (or, given nothing, removes) a variable for the lifetime of the
// object, and puts back what was there before.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();

  ScopedEnvironment(ScopedEnvironment&& other) noexcept;
  ScopedEnvironment& operator=(ScopedEnvironment&&) = delete;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
  bool restores_ = true;
};

// Each variable set for the lifetime of the result.
std::vector<ScopedEnvironment> ScopedEnvironments(const std::vector<std::pair<std::string, std::string>>& variables);

// The folder of the running test executable.
std::filesystem::path ExecutableFolder();

// A path as UTF-8 text, the form the host's messages use.
std::string PathToUtf8(const std::filesystem::path& path);

// A fresh, empty folder of its own under the system's temporary folder.
std::filesystem::path MakeTempFolder(const std::string& hint);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_ENVIRONMENT_H_
