// The engine library's own window classes. A class is registered while any
// object that needs it lives and unregistered after the last one, so that
// nothing of the library stays behind in the process; engines on several
// threads share the registration.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_WINDOW_CLASS_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_WINDOW_CLASS_H_

#include <windows.h>

#include <string>

namespace flutter {

// The library's module handle, which owns its window classes.
HINSTANCE EngineModule();

class ScopedWindowClass {
 public:
  // An arrow cursor, no background brush, no extra bytes.
  ScopedWindowClass(const wchar_t* name, WNDPROC procedure);
  ~ScopedWindowClass();

  ScopedWindowClass(const ScopedWindowClass&) = delete;
  ScopedWindowClass& operator=(const ScopedWindowClass&) = delete;

  // Whether windows of the class can be made.
  bool registered() const { return registered_; }
  const wchar_t* name() const { return name_.c_str(); }

 private:
  std::wstring name_;
  bool registered_ = false;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_WINDOW_CLASS_H_
