/*
 * Returns the function's address without starting anything; the caller makes the thread.
 */
#include "base/thread_start.h"

namespace corvane {

ThreadStart ChosenThreadStart() {
  return &StartSystemThread;
}

}  // namespace corvane
