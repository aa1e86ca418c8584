#include "standin/app_op/environment.h"

#ifdef _WIN32
#include <windows.h>

#include "standin/text/utf8_text.h"
#else
#include <cstdlib>
#endif

namespace corvane::app_op_sim {

#ifdef _WIN32

namespace {

std::optional<std::wstring> ReadWideEnvironment(const char* name) {
  // Variable names here are ASCII, so widening them byte by byte is exact.
  const std::string narrow_name(name);
  const std::wstring wide_name(narrow_name.begin(), narrow_name.end());
  std::wstring value(64, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                                 static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
      }
      return std::wstring();
    }
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    // Too small: length is the size needed, including the terminator.
    value.assign(length, L'\0');
  }
}

}  // namespace

std::optional<std::string> ReadEnvironment(const char* name) {
  std::optional<std::wstring> wide = ReadWideEnvironment(name);
  if (!wide) {
    return std::nullopt;
  }
  return standin::WideToUtf8(*wide);
}

std::optional<std::filesystem::path> ReadEnvironmentPath(const char* name) {
  std::optional<std::wstring> wide = ReadWideEnvironment(name);
  if (!wide || wide->empty()) {
    return std::nullopt;
  }
  return std::filesystem::path(*wide);
}

#else

std::optional<std::string> ReadEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

std::optional<std::filesystem::path> ReadEnvironmentPath(const char* name) {
  std::optional<std::string> value = ReadEnvironment(name);
  if (!value || value->empty()) {
    return std::nullopt;
  }
  return std::filesystem::path(*value);
}

#endif

}  // namespace corvane::app_op_sim
