/*
 * Locates the executable through procfs and loads modules through the dynamic linker, reporting
 * failure as an empty path, an error code or a null address.
 */
#include "core/library_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace corvane::system_loader {

const uint32_t kShutdownInProgress = ESHUTDOWN;

NativeString ExecutablePath() {
  std::string path(PATH_MAX, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path silently, so a completely filled buffer counts as failure: of 4096
  // bytes, 4095 may be used.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
    return {};
  }
  path.resize(static_cast<size_t>(length));
  return path;
}

LoadOutcome LoadModule(const NativeString& path) {
  // dlopen sets no documented error number, so this check supplies errno for an absent file; a
  // later failure becomes ENOEXEC.
  if (access(path.c_str(), F_OK) != 0) {
    return {UniqueModule(), static_cast<uint32_t>(errno)};
  }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    return {UniqueModule(), static_cast<uint32_t>(ENOEXEC)};
  }
  return {UniqueModule(module), 0};
}

void* ResolveSymbol(const UniqueModule& module, const char* name) {
  return dlsym(module.get(), name);
}

std::string ToUtf8(const NativeString& path) {
  return path;
}

}  // namespace corvane::system_loader
