/*
 * Shares each window class among its users through one count per name, guarded by a mutex: the
 * first user registers the class and the last one unregisters it.
 */
#include "engine/windows/window_class.h"

#include <map>
#include <mutex>

namespace flutter {
namespace {

struct ClassUsers {
  std::mutex mutex;
  std::map<std::wstring, int> counts;
};

ClassUsers& Users() {
  static ClassUsers users;
  return users;
}

}  // namespace

HINSTANCE EngineModule() {
  // Any address inside the library names it.
  static const char anchor = 0;
  HMODULE module = nullptr;
  // The unchanged reference count means no FreeLibrary is due for this handle.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&anchor), &module);
  return module;
}

ScopedWindowClass::ScopedWindowClass(const wchar_t* name, WNDPROC procedure) : name_(name) {
  ClassUsers& users = Users();
  std::lock_guard<std::mutex> lock(users.mutex);
  int& count = users.counts[name_];
  // Only the first user's procedure counts; while the class is registered, a later one is ignored.
  if (count == 0) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = EngineModule();
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = name_.c_str();
    if (RegisterClassExW(&window_class) == 0) {
      // This leaves `count` dangling, hence the return; `registered_` stays false, so the
      // destructor skips the count.
      users.counts.erase(name_);
      return;
    }
  }
  ++count;
  registered_ = true;
}

ScopedWindowClass::~ScopedWindowClass() {
  if (!registered_) {
    return;
  }
  ClassUsers& users = Users();
  std::lock_guard<std::mutex> lock(users.mutex);
  // Unregistering under the lock keeps another thread from registering the name in between.
  if (--users.counts[name_] == 0) {
    users.counts.erase(name_);
    UnregisterClassW(name_.c_str(), EngineModule());
  }
}

}  // namespace flutter
