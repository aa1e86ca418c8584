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

// The full path of the running executable; empty when it cannot be read.
NativeString ExecutablePath();

// Loads a library by its full path. Its own dependencies are looked for only
// beside it and in the system folders, never in the current directory or
// along PATH: the process runs elevated.
LoadOutcome LoadModule(const NativeString& path);

// The address exported under `name`, or null.
void* ResolveSymbol(ModuleHandle module, const char* name);

void ReleaseModule(ModuleHandle module);

// A path as UTF-8, for messages.
std::string ToUtf8(const NativeString& path);

}  // namespace corvane::module_os

#endif  // CORVANE_CORE_MODULE_OS_H_
