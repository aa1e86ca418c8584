// Where the running executable lies: the engine resolves relative paths
// against its folder, and the stand-in user interface names it to the host.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_EXECUTABLE_PATH_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_EXECUTABLE_PATH_H_

#include <filesystem>

namespace flutter {

// The full path of the process's executable; empty if it cannot be read.
std::filesystem::path ExecutablePath();

// `path` as it is when absolute, else taken relative to the executable's
// folder (never the current directory).
std::filesystem::path ResolveAgainstExecutable(const std::filesystem::path& path);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_EXECUTABLE_PATH_H_
