// What the measuring process can see of another process from outside, the
// same way for the host and for a floor program: when its window shows, how
// much memory it holds, and its end.
#ifndef CORVANE_TESTS_BENCH_WINDOWS_PROCESS_PROBE_H_
#define CORVANE_TESTS_BENCH_WINDOWS_PROCESS_PROBE_H_

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "tests/e2e/host_process.h"

namespace corvane::bench {

// A visible top-level window of the process, as soon as there is one; null
// when none showed within `limit`. Looks every millisecond, which is the
// resolution of the start-up figures.
HWND WaitUntilShown(DWORD process_id, std::chrono::milliseconds limit);

struct MemoryUse {
  // Committed memory that belongs to the process alone: the committed
  // MEM_PRIVATE regions of its address space, which is what PrivateUsage
  // counts on Windows. Wine 8 reports 0 as the PrivateUsage of another
  // process, so it is summed from VirtualQueryEx here, the same way on both.
  uint64_t private_bytes = 0;
  uint64_t working_set = 0;
};

std::optional<MemoryUse> ReadMemoryUse(DWORD process_id);

// The memory use once it has stopped changing: the same private bytes in
// several readings in a row, a fifth of a second apart. The last reading
// when it never settled within `limit`; nothing when it could not be read.
std::optional<MemoryUse> WaitForSteadyMemory(DWORD process_id, std::chrono::milliseconds limit);

// Closes the window as the user would and waits for the process to end;
// false when it did not end in time.
bool CloseAndWaitForExit(testing::HostProcess& process, HWND window);

}  // namespace corvane::bench

#endif  // CORVANE_TESTS_BENCH_WINDOWS_PROCESS_PROBE_H_
