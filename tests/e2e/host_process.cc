/*
 * Builds a throwaway install folder from the listed binaries and the data tree, and tries to
 * delete it on destruction. The bundle source is shared by the whole process and read during
 * construction, so it must be set before the first folder is made.
 */
#include "tests/e2e/host_process.h"

#include <utility>

#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

// What the host needs beside it, as tools/build lays the bundle out.
const char* const kBundleFiles[] = {
    "corvane.exe",
    "flutter_windows.dll",
    "app-op.dll",
    "app_links_plugin.dll",
    "connectivity_plus_plugin.dll",
    "flutter_secure_storage_windows_plugin.dll",
    "permission_handler_windows_plugin.dll",
    "screen_retriever_plugin.dll",
    "tray_manager_plugin.dll",
    "url_launcher_windows_plugin.dll",
    "window_manager_plugin.dll",
    "windows_notification_plugin.dll",
};

std::filesystem::path& BundleSource() {
  static std::filesystem::path source;
  return source;
}

}  // namespace

void InstallFolder::SetBundleSource(std::filesystem::path folder) {
  BundleSource() = std::move(folder);
}

InstallFolder::InstallFolder() : InstallFolder(MakeTempFolder("install")) {}

// The base is initialized before root_, so it reads root before the move empties it.
InstallFolder::InstallFolder(std::filesystem::path root)
    : HostInstall(root / "corvane.exe", root / "host-output.txt",
                  {{"APP_OP_SIM_JOURNAL", PathToUtf8(root / "core-journal.txt")}}),
      root_(std::move(root)) {
  const auto source = BundleSource().empty() ? ExecutableFolder() : BundleSource();
  for (const char* file : kBundleFiles) {
    // Throws when a listed file is missing, so an incomplete bundle fails here.
    std::filesystem::copy_file(source / file, root_ / file);
  }
  std::filesystem::copy(source / "data", root_ / "data", std::filesystem::copy_options::recursive);
}

InstallFolder::~InstallFolder() {
  // The error code keeps a file still in use from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void InstallFolder::RemoveData() {
  std::filesystem::remove_all(root_ / "data");
}

void InstallFolder::UseCoreVariant(const std::string& variant) {
  // Comes from the executable's folder even when another bundle source is set. Overwriting is
  // needed because the constructor already placed an app-op.dll.
  std::filesystem::copy_file(ExecutableFolder() / "sim-variants" / variant / "app-op.dll", root_ / "app-op.dll",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace corvane::testing
