/*
 * Looks up installation traces in the known folders, the registry, the version resource and the
 * shell, and changes none of them. A missing item mostly comes back as an empty value or nullopt
 * instead of a test failure, so the calling test decides what its absence means. ShortcutTarget
 * goes through COM, which the calling thread must have initialised beforehand.
 */
#include "tests/installer/installation.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace corvane::testing {
namespace {

std::filesystem::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) {
    folder = path;
  }
  // Runs after failure too: the pointer is then null, which CoTaskMemFree accepts.
  CoTaskMemFree(path);
  return folder;
}

// Asks for the size first and then for the text. RRF_NOEXPAND returns an expandable string as it
// is stored, with its %variables% intact.
std::optional<std::wstring> ReadText(HKEY key, const wchar_t* name) {
  DWORD size = 0;
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, nullptr,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // One spare character for a terminator. If 12 bytes are reported for "1.0.0", the buffer gets 12
  // / 2 + 1 = 7 characters and the second call is offered 14 bytes; the resize below cuts the text
  // back to 5.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                   text.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

}  // namespace

std::filesystem::path InstallFolder() { return KnownFolder(FOLDERID_ProgramFiles) / L"Corvane"; }

std::filesystem::path InstalledExecutable() { return InstallFolder() / L"corvane.exe"; }

std::wstring ExecutableVersion(const std::filesystem::path& executable) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(executable.c_str(), &ignored);
  if (size == 0) {
    return {};
  }
  std::vector<unsigned char> block(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // On success `fixed` points into `block`, so it needs no release of its own but must not outlive
  // the block.
  if (!GetFileVersionInfoW(executable.c_str(), 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr) {
    return {};
  }
  // Each half of the version packs two 16-bit numbers, and the fourth is left out: 0x00010002 and
  // 0x00030004 give "1.2.3".
  return std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
         std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
         std::to_wstring(HIWORD(fixed->dwProductVersionLS));
}

// Errors go into `error` while walking: a folder that does not exist gives an empty map, and a
// failed step ends the walk with the files gathered so far.
std::map<std::filesystem::path, std::string> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::filesystem::path, std::string> files;
  std::error_code error;
  for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    if (!entry->is_regular_file()) {
      continue;
    }
    std::ifstream in(entry->path(), std::ios::binary);
    // Relative keys let trees in different places be compared directly: data\a.txt below either
    // folder has the same key.
    files[entry->path().lexically_relative(folder)] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

std::optional<std::filesystem::path> StartMenuShortcut() {
  // The common programs come first, so a shortcut there wins if both folders have one.
  for (const KNOWNFOLDERID& id : {FOLDERID_CommonPrograms, FOLDERID_Programs}) {
    const std::filesystem::path shortcut = KnownFolder(id) / L"Corvane.lnk";
    if (std::filesystem::exists(shortcut)) {
      return shortcut;
    }
  }
  return std::nullopt;
}

// One shell object is used through two interfaces: IPersistFile loads the .lnk file, then
// IShellLinkW reads its target. SLGP_RAWPATH may leave environment variables in the path
// unexpanded.
std::wstring ShortcutTarget(const std::filesystem::path& shortcut) {
  Microsoft::WRL::ComPtr<IShellLinkW> link;
  Microsoft::WRL::ComPtr<IPersistFile> file;
  wchar_t target[MAX_PATH] = {};
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
      FAILED(link.As(&file)) || FAILED(file->Load(shortcut.c_str(), STGM_READ)) ||
      FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH))) {
    return {};
  }
  return target;
}

std::optional<std::map<std::wstring, std::wstring>> UninstallEntry(const std::wstring& product_code) {
  const std::wstring path = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product_code;
  HKEY key = nullptr;
  // KEY_WOW64_64KEY selects the 64-bit view even when the test itself is a 32-bit process.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::map<std::wstring, std::wstring> values;
  for (const wchar_t* name : {L"DisplayName", L"DisplayVersion", L"DisplayIcon", L"Publisher"}) {
    // A value that cannot be read is left out, so an existing key without these values gives an
    // empty map, not nullopt.
    if (auto text = ReadText(key, name)) {
      values[name] = *text;
    }
  }
  RegCloseKey(key);
  return values;
}

// An ordinal comparison of the text alone: C:\A equals c:\a, but a trailing separator or a forward
// slash makes two paths different.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

}  // namespace corvane::testing
