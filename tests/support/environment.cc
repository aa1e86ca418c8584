#include "tests/support/environment.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "core/module_os.h"
#include "standin/app_op/testing/reread_settings.h"

namespace corvane::testing {

namespace {

// A loaded simulated core sees a change of its settings only when told.
void TellSimulatedCore(const std::string& name) {
  if (app_op_sim::IsSimSetting(name)) {
    app_op_sim::RereadLoadedSettings();
  }
}

}  // namespace

void SetEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
  SetEnvironmentVariableA(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
  TellSimulatedCore(name);
}

void ClearEnvironment(const std::string& name) {
#ifdef _WIN32
  SetEnvironmentVariableA(name.c_str(), nullptr);
#else
  unsetenv(name.c_str());
#endif
  TellSimulatedCore(name);
}

std::filesystem::path ExecutableFolder() {
  return std::filesystem::path(module_os::ExecutablePath()).parent_path();
}

std::string PathToUtf8(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path MakeTempFolder(const std::string& hint) {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
#ifdef _WIN32
  const auto process = static_cast<unsigned long>(GetCurrentProcessId());
#else
  const auto process = static_cast<unsigned long>(getpid());
#endif
  const auto folder = std::filesystem::temp_directory_path() /
                      ("corvane-" + hint + "-" + std::to_string(process) + "-" + std::to_string(stamp) + "-" +
                       std::to_string(counter++));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace corvane::testing
