#include "standin/app_op/testing/reread_settings.h"

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

#include <string>
#include <vector>

#include "standin/app_op/settings.h"

namespace corvane::app_op_sim {

namespace {

constexpr std::string_view kLibraryFileName = "app-op.dll";

using RereadFunction = void (*)();

}  // namespace

#ifdef _WIN32

namespace {

bool IsLibraryFileName(const wchar_t* name) {
  const std::wstring wide_name(kLibraryFileName.begin(), kLibraryFileName.end());
  return _wcsicmp(name, wide_name.c_str()) == 0;
}

std::vector<HMODULE> LoadedCopies() {
  std::vector<HMODULE> copies;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  if (snapshot == INVALID_HANDLE_VALUE) {
    return copies;
  }
  MODULEENTRY32W module{};
  module.dwSize = sizeof(module);
  for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
    if (IsLibraryFileName(module.szModule)) {
      copies.push_back(module.hModule);
    }
  }
  CloseHandle(snapshot);
  return copies;
}

void RereadCopy(HMODULE listed) {
  // A reference of our own for the call, taken only if the copy is still
  // there: another thread may unload it at any moment.
  HMODULE held = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(listed), &held)) {
    return;
  }
  if (held == listed) {
    if (const auto reread =
            reinterpret_cast<RereadFunction>(reinterpret_cast<void*>(GetProcAddress(held, kRereadSettingsExport)))) {
      reread();
    }
  }
  FreeLibrary(held);
}

}  // namespace

void RereadLoadedSettings() {
  for (const HMODULE copy : LoadedCopies()) {
    RereadCopy(copy);
  }
}

#else

namespace {

int CollectCopy(dl_phdr_info* info, size_t, void* paths_address) {
  const std::string_view path = info->dlpi_name == nullptr ? std::string_view() : info->dlpi_name;
  if (path.size() > kLibraryFileName.size() && path.ends_with(kLibraryFileName) &&
      path[path.size() - kLibraryFileName.size() - 1] == '/') {
    static_cast<std::vector<std::string>*>(paths_address)->emplace_back(path);
  }
  return 0;
}

}  // namespace

void RereadLoadedSettings() {
  std::vector<std::string> paths;
  dl_iterate_phdr(CollectCopy, &paths);
  for (const std::string& path : paths) {
    // A reference of our own for the call, taken only if the copy is still
    // there: another thread may unload it at any moment.
    void* held = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (held == nullptr) {
      continue;
    }
    if (const auto reread = reinterpret_cast<RereadFunction>(dlsym(held, kRereadSettingsExport))) {
      reread();
    }
    dlclose(held);
  }
}

#endif

bool IsSimSetting(std::string_view variable) { return variable.starts_with(kSettingPrefix); }

}  // namespace corvane::app_op_sim
