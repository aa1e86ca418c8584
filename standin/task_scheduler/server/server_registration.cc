#include "standin/task_scheduler/server/server_registration.h"

#include <optional>

#include "standin/task_scheduler/server/task_scheduler_server.h"

namespace corvane::standin {
namespace {

constexpr wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{0f87369f-a4e5-4cfc-bd3e-73e6154572dd}";
constexpr wchar_t kServerKey[] =
    L"Software\\Classes\\CLSID\\{0f87369f-a4e5-4cfc-bd3e-73e6154572dd}\\InprocServer32";
constexpr wchar_t kThreadingModel[] = L"Both";
// Beside the machine-wide entry: the server it named before ours, empty
// when there was none.
constexpr wchar_t kReplacedServer[] = L"CorvaneReplacedServer";

// Closes a registry key on every path.
class RegistryKey {
 public:
  ~RegistryKey() {
    if (key_ != nullptr) {
      RegCloseKey(key_);
    }
  }
  HKEY get() const { return key_; }
  HKEY* receive() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

LSTATUS SetText(HKEY key, const wchar_t* name, const std::wstring& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::optional<std::wstring> GetText(HKEY key, const wchar_t* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

LSTATUS WriteServer(HKEY key, const std::wstring& dll_path) {
  const LSTATUS status = SetText(key, nullptr, dll_path);
  return status != ERROR_SUCCESS ? status : SetText(key, L"ThreadingModel", kThreadingModel);
}

LSTATUS TakeOverMachineEntry(const std::wstring& dll_path) {
  RegistryKey key;
  const LSTATUS status =
      RegCreateKeyExW(HKEY_LOCAL_MACHINE, kServerKey, 0, nullptr, 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.receive(), nullptr);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  // Registering twice must not lose the original server.
  if (!GetText(key.get(), kReplacedServer)) {
    const LSTATUS saved =
        SetText(key.get(), kReplacedServer, GetText(key.get(), nullptr).value_or(std::wstring()));
    if (saved != ERROR_SUCCESS) {
      return saved;
    }
  }
  return WriteServer(key.get(), dll_path);
}

void GiveBackMachineEntry() {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kServerKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                    key.receive()) != ERROR_SUCCESS) {
    return;
  }
  const std::optional<std::wstring> replaced = GetText(key.get(), kReplacedServer);
  if (!replaced) {
    return;
  }
  if (replaced->empty()) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
    return;
  }
  SetText(key.get(), nullptr, *replaced);
  RegDeleteValueW(key.get(), kReplacedServer);
}

}  // namespace

LSTATUS RegisterTaskSchedulerServer(const std::wstring& dll_path) {
  RegistryKey key;
  const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kServerKey, 0, nullptr, 0,
                                         KEY_SET_VALUE, nullptr, key.receive(), nullptr);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  const LSTATUS written = WriteServer(key.get(), dll_path);
  if (written != ERROR_SUCCESS) {
    return written;
  }
  // Where the caller may not write it (a standard user on Windows), the
  // per-user entry is all that is needed.
  TakeOverMachineEntry(dll_path);
  return ERROR_SUCCESS;
}

LSTATUS UnregisterTaskSchedulerServer() {
  GiveBackMachineEntry();
  const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, kClassKey);
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

std::wstring ServerBesideThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return kTaskSchedulerServerFile;
    }
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return path.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + kTaskSchedulerServerFile;
}

}  // namespace corvane::standin
