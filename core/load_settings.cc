/*
 * Derives the library path from the running executable's path and returns the load and unload
 * limits, converted from seconds to milliseconds.
 */
#include "core/load_settings.h"

#include "core/library_location.h"

namespace corvane {

module_os::NativeString CoreLibraryPath() {
  return LibraryPathBeside(module_os::ExecutablePath());
}

std::chrono::milliseconds LoadTimeLimit() {
  return kLoadTimeLimit;
}

std::chrono::milliseconds UnloadWaitLimit() {
  return kUnloadWaitLimit;
}

}  // namespace corvane
