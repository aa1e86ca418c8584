// Sets (or removes) a variable of the process environment for the lifetime of
// the object and puts the old value back afterwards. Goes through the system,
// so that a library with its own C runtime sees the change, and tells a
// loaded simulated core when one of its settings changes.
#ifndef CORVANE_TESTS_APP_OP_SCOPED_ENVIRONMENT_H_
#define CORVANE_TESTS_APP_OP_SCOPED_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace corvane::app_op_sim {

class ScopedEnvironment {
 public:
  // value is UTF-8; nothing removes the variable.
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();

  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace corvane::app_op_sim

#endif  // CORVANE_TESTS_APP_OP_SCOPED_ENVIRONMENT_H_
