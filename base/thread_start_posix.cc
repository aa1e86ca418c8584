/*
 * Starts a detached std::thread, turning the exception thrown when none can be made into false.
 */
#include "base/thread_start.h"

#include <system_error>
#include <thread>

namespace corvane {

bool StartSystemThread(void (*run)(void* argument), void* argument) {
  try {
    std::thread(run, argument).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace corvane
