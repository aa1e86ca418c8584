// A kernel handle owned by its scope: closed on every path, moved but never
// copied. Null and INVALID_HANDLE_VALUE both mean none.
#ifndef CORVANE_BASE_UNIQUE_HANDLE_H_
#define CORVANE_BASE_UNIQUE_HANDLE_H_

#include <windows.h>

#include <utility>

namespace corvane {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }

  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      reset(other.release());
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

  HANDLE release() { return std::exchange(handle_, nullptr); }
  void reset(HANDLE handle = nullptr) {
    const HANDLE old = std::exchange(handle_, handle);
    if (old != nullptr && old != INVALID_HANDLE_VALUE) {
      CloseHandle(old);
    }
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace corvane

#endif  // CORVANE_BASE_UNIQUE_HANDLE_H_
