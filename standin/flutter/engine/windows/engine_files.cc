/*
 * Checks that the assets folder, the ICU data file and the AOT library named in the engine's
 * properties exist, each path first going through ResolveAgainstExecutable.
 */
#include "engine/windows/engine_files.h"

#include <filesystem>
#include <system_error>

#include "engine/windows/executable_path.h"

namespace flutter {
namespace {

bool IsFolder(const wchar_t* path) {
  std::error_code error;
  // Null and empty paths fail before they are resolved; with the error_code overload a failed
  // lookup gives false.
  return path != nullptr && *path != L'\0' &&
         std::filesystem::is_directory(ResolveAgainstExecutable(path), error);
}

bool IsFile(const wchar_t* path) {
  std::error_code error;
  return path != nullptr && *path != L'\0' &&
         std::filesystem::is_regular_file(ResolveAgainstExecutable(path), error);
}

}  // namespace

bool EngineFilesPresent(const FlutterDesktopEngineProperties& properties) {
  return IsFolder(properties.assets_path) && IsFile(properties.icu_data_path) &&
         IsFile(properties.aot_library_path);
}

}  // namespace flutter
