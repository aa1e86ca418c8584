/*
 * Replaces the global operator new and delete to keep the largest size requested since the last
 * reset in one atomic; builds that do not watch report 0.
 */
#include "largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if CORVANE_WATCHES_ALLOCATIONS

namespace corvane {
namespace {

std::atomic<size_t> largest{0};

void* Allocate(size_t size) {
  size_t seen = largest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends once the stored size is at least this one:
  // with 100 stored, a request for 40 changes nothing. Recording comes before malloc, so requests
  // that fail count too.
  while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
  // malloc(0) may return null, which would be taken for a failure here, while operator new must
  // return a usable pointer even for size 0.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

}  // namespace

void ResetLargestAllocation() {
  largest.store(0, std::memory_order_relaxed);
}

size_t LargestAllocation() {
  return largest.load(std::memory_order_relaxed);
}

}  // namespace corvane

// The replaceable global allocation functions, all over malloc and free so
// that every form pairs with every other.
void* operator new(size_t size) {
  return corvane::Allocate(size);
}
void* operator new[](size_t size) {
  return corvane::Allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept {
  std::free(memory);
}

#else

namespace corvane {

void ResetLargestAllocation() {}

size_t LargestAllocation() {
  return 0;
}

}  // namespace corvane

#endif  // CORVANE_WATCHES_ALLOCATIONS
