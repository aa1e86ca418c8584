/*
 * Ties a dynamic library's reference to an object's lifetime, through LoadLibraryW or dlopen. A
 * failed load leaves a null handle, on which Find answers null and the destructor does nothing.
 */
#include "standin/app_op/tests/loaded_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <string>

namespace corvane::app_op_sim {

#ifdef _WIN32

LoadedLibrary::LoadedLibrary(const std::filesystem::path& path)
    : path_(path), handle_(LoadLibraryW(path.c_str())) {}

LoadedLibrary::~LoadedLibrary() {
  if (handle_ != nullptr) {
    FreeLibrary(static_cast<HMODULE>(handle_));
  }
}

LoadedLibrary::AnyFunction LoadedLibrary::Find(const char* name) const {
  if (handle_ == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<AnyFunction>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void LoadedLibrary::Pin() {
  HMODULE pinned = nullptr;
  // Once pinned, the module stays mapped until the process ends, so the destructor's FreeLibrary
  // no longer unloads it.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, path_.c_str(), &pinned);
}

#else

// RTLD_NOW resolves every undefined function during the load, so a missing one yields a null
// handle here instead of failing at a later call.
LoadedLibrary::LoadedLibrary(const std::filesystem::path& path)
    : path_(path), handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

LoadedLibrary::~LoadedLibrary() {
  if (handle_ != nullptr) {
    dlclose(handle_);
  }
}

LoadedLibrary::AnyFunction LoadedLibrary::Find(const char* name) const {
  if (handle_ == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<AnyFunction>(dlsym(handle_, name));
}

void LoadedLibrary::Pin() {
  // A second reference that is never given back, to a library never unmapped.
  dlopen(path_.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

#endif

}  // namespace corvane::app_op_sim
