#include "tests/support/environment.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "base/text_conversion.h"
#include "core/library_loader.h"
#include "standin/app_op/testing/reread_settings.h"

namespace corvane::testing {

namespace {

// A loaded simulated core sees a change of its settings only when told.
void TellSimulatedCore(const std::string& name) {
  if (app_op_sim::IsSimSetting(name)) {
    app_op_sim::RereadLoadedSettings();
  }
}

void Put(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  SetEnvironmentVariableW(Utf8ToWide(name).c_str(), value ? Utf8ToWide(*value).c_str() : nullptr);
#else
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
  TellSimulatedCore(name);
}

}  // namespace

std::optional<std::string> ReadEnvironment(const std::string& name) {
#ifdef _WIN32
  const std::wstring wide_name = Utf8ToWide(name);
  const DWORD needed = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (needed == 0) {
    return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt : std::optional<std::string>("");
  }
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), needed);
  value.resize(length < needed ? length : 0);
  return WideToUtf8(value.c_str());
#else
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
#endif
}

void SetEnvironment(const std::string& name, const std::string& value) {
  Put(name, value);
}

void ClearEnvironment(const std::string& name) {
  Put(name, std::nullopt);
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(ReadEnvironment(name_)) {
  Put(name_, value);
}

ScopedEnvironment::ScopedEnvironment(ScopedEnvironment&& other) noexcept
    : name_(std::move(other.name_)), previous_(std::move(other.previous_)) {
  other.restores_ = false;
}

ScopedEnvironment::~ScopedEnvironment() {
  if (restores_) {
    Put(name_, previous_);
  }
}

std::vector<ScopedEnvironment> ScopedEnvironments(
    const std::vector<std::pair<std::string, std::string>>& variables) {
  std::vector<ScopedEnvironment> scoped;
  scoped.reserve(variables.size());
  for (const auto& [name, value] : variables) {
    scoped.emplace_back(name, value);
  }
  return scoped;
}

std::filesystem::path ExecutableFolder() {
  return std::filesystem::path(system_loader::ExecutablePath()).parent_path();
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
