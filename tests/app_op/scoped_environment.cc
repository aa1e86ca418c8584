#include "tests/app_op/scoped_environment.h"

#ifdef _WIN32
#include <windows.h>

#include <climits>
#else
#include <cstdlib>
#endif

#include "standin/app_op/testing/reread_settings.h"

namespace corvane::app_op_sim {

namespace {

#ifdef _WIN32

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty() || utf8.size() > static_cast<size_t>(INT_MAX)) {
    return {};
  }
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(needed > 0 ? needed : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty() || wide.size() > static_cast<size_t>(INT_MAX)) {
    return {};
  }
  const int length = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

std::optional<std::string> Get(const std::string& name) {
  const std::wstring wide_name = Widen(name);
  const DWORD needed = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (needed == 0) {
    return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt
                                                     : std::optional<std::string>("");
  }
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), needed);
  value.resize(length < needed ? length : 0);
  return Narrow(value);
}

void Set(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring wide_name = Widen(name);
  if (value) {
    SetEnvironmentVariableW(wide_name.c_str(), Widen(*value).c_str());
  } else {
    SetEnvironmentVariableW(wide_name.c_str(), nullptr);
  }
}

#else

std::optional<std::string> Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

void Set(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

#endif

// A loaded simulated core sees a change of its settings only when told.
void SetAndTell(const std::string& name, const std::optional<std::string>& value) {
  Set(name, value);
  if (IsSimSetting(name)) {
    RereadLoadedSettings();
  }
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(Get(name_)) {
  SetAndTell(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { SetAndTell(name_, previous_); }

}  // namespace corvane::app_op_sim
