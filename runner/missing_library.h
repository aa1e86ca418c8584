// A start whose bundle lacks a library it needs (the engine, a plugin), or a
// function of one, ends with a message and exit code 1. The libraries are
// loaded when first called, not before the process starts, so the system's
// own loader no longer says so.
#ifndef CORVANE_RUNNER_MISSING_LIBRARY_H_
#define CORVANE_RUNNER_MISSING_LIBRARY_H_

#include <windows.h>

#include <string>

namespace corvane {

// What the user is told. `function` is null when the library itself could
// not be loaded; `error` is the system's code for the failure.
std::wstring MissingLibraryMessage(const char* library, const char* function, DWORD error);

// Tells it on the standard error stream, to a debugger and in a message box,
// and once the box is dismissed ends the process with exit code 1, at once,
// whatever else runs.
[[noreturn]] void EndForMissingLibrary(const char* library, const char* function, DWORD error);

}  // namespace corvane

#endif  // CORVANE_RUNNER_MISSING_LIBRARY_H_
