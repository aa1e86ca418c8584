// A library loaded by path for the lifetime of the object, as the host loads
// the core: LoadLibraryW and GetProcAddress on Windows, dlopen and dlsym
// elsewhere.
#ifndef CORVANE_TESTS_APP_OP_LOADED_LIBRARY_H_
#define CORVANE_TESTS_APP_OP_LOADED_LIBRARY_H_

#include <filesystem>

namespace corvane::app_op_sim {

class LoadedLibrary {
 public:
  using AnyFunction = void (*)();

  explicit LoadedLibrary(const std::filesystem::path& path);
  ~LoadedLibrary();

  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }

  // Null when the library does not export the name.
  AnyFunction Find(const char* name) const;

  template <typename Function>
  Function Find(const char* name) const {
    return reinterpret_cast<Function>(Find(name));
  }

  // Keeps the library mapped until the process ends, for a thread that will
  // never leave it.
  void Pin();

 private:
  std::filesystem::path path_;
  void* handle_ = nullptr;
};

}  // namespace corvane::app_op_sim

#endif  // CORVANE_TESTS_APP_OP_LOADED_LIBRARY_H_
