// What an installation leaves on the machine, as the installer tests look
// at it: the folder, the Start-menu shortcut, the entry in the installed
// programs.
#ifndef CORVANE_TESTS_INSTALLER_INSTALLATION_H_
#define CORVANE_TESTS_INSTALLER_INSTALLATION_H_

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace corvane::testing {

// Program Files\Corvane of the 64-bit view.
std::filesystem::path InstallFolder();
std::filesystem::path InstalledExecutable();

// The product version of an executable's version resource ("1.0.0"); empty
// when it has none.
std::wstring ExecutableVersion(const std::filesystem::path& executable);

// Every file below `folder`, by its path relative to it, with its bytes.
std::map<std::filesystem::path, std::string> FilesBelow(const std::filesystem::path& folder);

// The Start-menu shortcut "Corvane", where one exists. Windows puts a
// per-machine shortcut among the common programs; Wine among the user's.
std::optional<std::filesystem::path> StartMenuShortcut();
// The program a shortcut starts; empty when it cannot be read.
std::wstring ShortcutTarget(const std::filesystem::path& shortcut);

// The values of the product's entry under the Uninstall key (names to
// their text), none when there is no entry.
std::optional<std::map<std::wstring, std::wstring>> UninstallEntry(const std::wstring& product_code);

// Paths compare regardless of letter case, as Windows compares them.
bool SamePath(const std::wstring& a, const std::wstring& b);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_INSTALLER_INSTALLATION_H_
