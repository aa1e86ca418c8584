// The engine driver's port without a race between tests: the engine takes a
// free port itself and writes it into a file of the test's own (see
// CORVANE_ENGINE_DRIVER_PORT_FILE in flutter_windows.h), rather than each
// test picking one, letting it go and having the engine bind it later.
#ifndef CORVANE_TESTS_SUPPORT_DRIVER_PORT_H_
#define CORVANE_TESTS_SUPPORT_DRIVER_PORT_H_

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::testing {

class DriverPort {
 public:
  DriverPort();
  ~DriverPort();

  DriverPort(const DriverPort&) = delete;
  DriverPort& operator=(const DriverPort&) = delete;

  // The variables that ask an engine for it, for its environment.
  std::vector<std::pair<std::string, std::string>> Environment() const;

  // The port, once the engine has written it; nothing within `limit`.
  std::optional<uint16_t> Wait(std::chrono::milliseconds limit) const;

  // Forgets the port written so far, before another engine starts.
  void Forget();

 private:
  std::filesystem::path folder_;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_DRIVER_PORT_H_
