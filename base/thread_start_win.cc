#include "base/thread_start.h"

#include <windows.h>

#include <memory>

namespace corvane {
namespace {

struct ThreadEntry {
  void (*run)(void*);
  void* argument;
};

DWORD WINAPI RunEntry(void* parameter) {
  const std::unique_ptr<ThreadEntry> entry(static_cast<ThreadEntry*>(parameter));
  entry->run(entry->argument);
  return 0;
}

}  // namespace

// The system's own threads: MinGW's std::thread goes through a pthread
// emulation that, starting and detaching many short threads under load, was
// seen to lose one now and then, never running it.
bool StartSystemThread(void (*run)(void* argument), void* argument) {
  auto entry = std::make_unique<ThreadEntry>(ThreadEntry{run, argument});
  const HANDLE thread = CreateThread(nullptr, 0, RunEntry, entry.get(), 0, nullptr);
  if (thread == nullptr) {
    return false;
  }
  entry.release();  // the thread owns it now
  CloseHandle(thread);
  return true;
}

}  // namespace corvane
