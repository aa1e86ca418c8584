// Watches the sizes that operator new is asked for in this test program, so
// a test can show that decoding never allocated what a forged length asked.
#ifndef CORVANE_TESTS_FLUTTER_LARGEST_ALLOCATION_H_
#define CORVANE_TESTS_FLUTTER_LARGEST_ALLOCATION_H_

#include <cstddef>

// ThreadSanitizer brings its own operator new, which cannot be replaced; its
// build does not watch.
#if defined(__SANITIZE_THREAD__)
#define CORVANE_WATCHES_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CORVANE_WATCHES_ALLOCATIONS 0
#endif
#endif
#ifndef CORVANE_WATCHES_ALLOCATIONS
#define CORVANE_WATCHES_ALLOCATIONS 1
#endif

namespace corvane {

constexpr bool kWatchesAllocations = CORVANE_WATCHES_ALLOCATIONS != 0;

void ResetLargestAllocation();
// The largest single request since the last reset.
size_t LargestAllocation();

}  // namespace corvane

#endif  // CORVANE_TESTS_FLUTTER_LARGEST_ALLOCATION_H_
