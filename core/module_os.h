// The few operating-system calls the loader makes, so that the core runtime
// also builds on Linux for the sanitizer runs.
#ifndef CORVANE_CORE_MODULE_OS_H_
#define CORVANE_CORE_MODULE_OS_H_

#include <cstdint>
#include <string>

namespace corvane::module_os {

#ifdef _WIN32
using NativeString = std::wstring;
#else
using NativeString = std::string;
#endif

using ModuleHandle = void*;

struct LoadOutcome {
  ModuleHandle module = nullptr;
  uint32_t error = 0;  // the system's last-error code when module is null
};

// The error a load is answered with once the process's last unload has
// begun: the system's own code for a shutdown in progress.
extern const uint32_t kShutdownInProgress;

// The full path of the running executable; empty when it cannot be read.
NativeString ExecutablePath();

// Loads a library by its full path. Its own dependencies are looked for only
// beside it and in the system folders, never in the current directory or
// along PATH: the process runs elevated.
LoadOutcome LoadModule(const NativeString& path);

#ifdef _WIN32
// One LoadLibraryExW with the given flags.
using LoadWithFlags = LoadOutcome (*)(const NativeString& path, uint32_t flags);

// LoadModule over `load`. The search flags it asks for first are unknown to
// Windows 7 and 8 without their loader update, which refuse them with
// ERROR_INVALID_PARAMETER; then, and only then, it loads by the full path
// with LOAD_WITH_ALTERED_SEARCH_PATH, which looks for the library's own
// dependencies in its folder first.
LoadOutcome LoadModuleWith(const NativeString& path, LoadWithFlags load);
#endif

// The address exported under `name`, or null.
void* ResolveSymbol(ModuleHandle module, const char* name);

void ReleaseModule(ModuleHandle module);

// A path as UTF-8, for messages.
std::string ToUtf8(const NativeString& path);

}  // namespace corvane::module_os

#endif  // CORVANE_CORE_MODULE_OS_H_
