// Owners of what the system hands out to be given back: each closed or freed
// on every path by its own call, moved but never copied. One owner type per
// kind, all over one template, so that none of them can forget a case.
#ifndef CORVANE_BASE_UNIQUE_HANDLE_H_
#define CORVANE_BASE_UNIQUE_HANDLE_H_

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <utility>

namespace corvane {

// `Kind` names the handle type (`Kind::Handle`), which values hold nothing
// (`Kind::IsNone`) and how a held one is given back (`Kind::Free`).
template <class Kind>
class UniqueResource {
 public:
  using Handle = typename Kind::Handle;

  UniqueResource() = default;
  explicit UniqueResource(Handle handle) : handle_(handle) {}
  ~UniqueResource() { reset(); }

  UniqueResource(UniqueResource&& other) noexcept : handle_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) {
      reset(other.release());
    }
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return !Kind::IsNone(handle_); }

  Handle release() { return std::exchange(handle_, Handle{}); }
  void reset(Handle handle = Handle{}) {
    const Handle old = std::exchange(handle_, handle);
    if (!Kind::IsNone(old)) {
      Kind::Free(old);
    }
  }
  // Out-parameter slot for a call that hands one out; frees what was held
  // before.
  Handle* Receive() {
    reset();
    return &handle_;
  }

 private:
  Handle handle_{};
};

// A loaded library: FreeLibrary, or dlclose natively.
struct LoadedModuleKind {
#ifdef _WIN32
  using Handle = HMODULE;
  static void Free(Handle module) { FreeLibrary(module); }
#else
  using Handle = void*;
  static void Free(Handle module) { dlclose(module); }
#endif
  static bool IsNone(Handle module) { return module == nullptr; }
};
using UniqueModule = UniqueResource<LoadedModuleKind>;

#ifdef _WIN32
// A kernel handle. Null and INVALID_HANDLE_VALUE both mean none: the calls
// that make one fail with either.
struct KernelHandleKind {
  using Handle = HANDLE;
  static bool IsNone(Handle handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
  static void Free(Handle handle) { CloseHandle(handle); }
};
using UniqueHandle = UniqueResource<KernelHandleKind>;

// Memory that the call which made it says to give back with LocalFree: a SID
// from ConvertStringSidToSidW, the array of CommandLineToArgvW, a message of
// FormatMessageW.
template <class Pointer>
struct LocalMemoryKind {
  using Handle = Pointer;
  static bool IsNone(Handle memory) { return memory == nullptr; }
  static void Free(Handle memory) { LocalFree(memory); }
};
template <class Pointer>
using UniqueLocalMemory = UniqueResource<LocalMemoryKind<Pointer>>;
#endif

}  // namespace corvane

#endif  // CORVANE_BASE_UNIQUE_HANDLE_H_
