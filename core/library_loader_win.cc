/*
 * Implements the loader calls over the wide Windows API. LoadModule hands the real LoadLibraryExW
 * wrapper to LoadModuleWith, which holds the choice of search flags and the one retry, so that
 * choice can also run over another load function.
 */
#include "core/library_loader.h"

#include <windows.h>

#include "base/text_conversion.h"

namespace corvane::system_loader {

NativeString ExecutablePath() {
  // Install folders may be long or hold characters outside the ANSI code
  // page, so the wide API with a buffer that grows until the path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) {
      return {};
    }
    // A path that does not fit is cut and the returned length equals the buffer size, so only a
    // smaller length is a whole path. The buffer doubles from 260 characters through 520 and 1040
    // up to 66560; if that is still too small, the result is empty.
    if (length < size) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 0x10000) {
      return {};
    }
    path.resize(path.size() * 2);
  }
}

const uint32_t kShutdownInProgress = ERROR_SHUTDOWN_IN_PROGRESS;

namespace {

LoadOutcome LoadLibraryWithFlags(const NativeString& path, uint32_t flags) {
  UniqueModule module(LoadLibraryExW(path.c_str(), nullptr, flags));
  if (!module) {
    return {UniqueModule(), static_cast<uint32_t>(GetLastError())};
  }
  return {std::move(module), 0};
}

}  // namespace

LoadOutcome LoadModuleWith(const NativeString& path, LoadWithFlags load) {
  LoadOutcome outcome = load(path, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Only this error leads to a second attempt, whose outcome is final. Another failure, such as a
  // missing file, is returned with its own code.
  if (!outcome.module && outcome.error == ERROR_INVALID_PARAMETER) {
    return load(path, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  return outcome;
}

LoadOutcome LoadModule(const NativeString& path) {
  return LoadModuleWith(path, LoadLibraryWithFlags);
}

void* ResolveSymbol(const UniqueModule& module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(module.get(), name));
}

std::string ToUtf8(const NativeString& path) {
  return WideToUtf8(path.c_str());
}

}  // namespace corvane::system_loader
