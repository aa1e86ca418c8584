// Process-wide state that is never destroyed. Detached workers may still run
// while the process exits and the runtime destroys static objects; a lock or
// string they are using must not be torn down under them.
#ifndef CORVANE_BASE_NO_DESTRUCTOR_H_
#define CORVANE_BASE_NO_DESTRUCTOR_H_

#include <new>
#include <utility>

namespace corvane {

template <typename T>
class NoDestructor {
 public:
  template <typename... Args>
  explicit NoDestructor(Args&&... args) {
    ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
  }

  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  T* operator->() { return &get(); }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace corvane

#endif  // CORVANE_BASE_NO_DESTRUCTOR_H_
