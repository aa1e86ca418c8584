/*
 * Asks Windows for the executable's path and resolves relative paths against its folder.
 */
#include "engine/windows/executable_path.h"

#include <windows.h>

#include <string>

namespace flutter {

std::filesystem::path ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return {};
    }
    // A truncated copy returns the whole buffer size, so only a smaller length is complete; 260
    // characters grow to 520, then 1040.
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path);
    }
    path.resize(path.size() * 2);
  }
}

std::filesystem::path ResolveAgainstExecutable(const std::filesystem::path& path) {
  if (path.is_absolute()) {
    return path;
  }
  return ExecutablePath().parent_path() / path;
}

}  // namespace flutter
