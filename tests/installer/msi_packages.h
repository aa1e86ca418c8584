// What the installer tests read of a package and of what Windows Installer
// has installed, through its own API.
#ifndef CORVANE_TESTS_INSTALLER_MSI_PACKAGES_H_
#define CORVANE_TESTS_INSTALLER_MSI_PACKAGES_H_

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::testing {

struct Package {
  std::filesystem::path path;
  std::wstring product_code;
  std::wstring upgrade_code;
  std::wstring version;
};

// The package's codes and version from its Property table; empty fields
// when it cannot be read.
Package ReadPackage(const std::filesystem::path& path);

// The message the package shows when its launch condition `condition`
// does not hold; empty when it has no such condition.
std::wstring LaunchConditionMessage(const Package& package, const std::wstring& condition);

// The product codes installed under `upgrade_code`.
std::vector<std::wstring> InstalledProducts(const std::wstring& upgrade_code);

// The installed product's version string; empty when it is not installed.
std::wstring InstalledVersion(const std::wstring& product_code);
// The icon file registered for the installed product, which the list of
// installed programs shows; empty when there is none.
std::wstring InstalledIcon(const std::wstring& product_code);

struct MsiexecRun {
  // None when msiexec did not end in time.
  std::optional<DWORD> exit_code;
  // The verbose log (/l*v), as text.
  std::wstring log;
};

inline constexpr DWORD kInstallFailure = ERROR_INSTALL_FAILURE;  // 1603

// Runs msiexec.exe with `arguments` (quiet and logging are added) and waits
// for it, bounded.
MsiexecRun RunMsiexec(const std::wstring& arguments,
                      std::chrono::milliseconds limit = std::chrono::minutes(3));

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_INSTALLER_MSI_PACKAGES_H_
