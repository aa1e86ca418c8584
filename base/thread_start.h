// How a new thread is made, the one operating-system call beneath the
// workers, and the seam through which tests make it fail.
#ifndef CORVANE_BASE_THREAD_START_H_
#define CORVANE_BASE_THREAD_START_H_

namespace corvane {

// Runs `run(argument)` on a new detached thread; false when none could be
// started, and then `run` is not called.
using ThreadStart = bool (*)(void (*run)(void* argument), void* argument);

// A thread of the system's own (thread_start_win.cc, thread_start_posix.cc).
bool StartSystemThread(void (*run)(void* argument), void* argument);

// The start every worker goes through. The product's choice, the system's
// own, is made in product_thread_start.cc, a file of its own so that a test
// executable can link its own choice in its place.
ThreadStart ChosenThreadStart();

}  // namespace corvane

#endif  // CORVANE_BASE_THREAD_START_H_
