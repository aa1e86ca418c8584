/*
 * Watches another process through its id: polls the desktop for its window, sums its memory region
 * by region, and repeats that reading until it holds still. Nothing is kept between calls, and
 * each reading opens the process anew. A caller waits for the window first, then for steady
 * memory, and closes the window last.
 */
#include "tests/bench/windows/process_probe.h"

#include <psapi.h>

#include <thread>

#include "base/unique_handle.h"

namespace corvane::bench {
namespace {

// Carries the wanted process into the window enumeration and the match back out, through the
// callback's one LPARAM.
struct ShownWindowSearch {
  DWORD process_id;
  HWND found;
};

BOOL CALLBACK MatchShownWindow(HWND window, LPARAM search_address) {
  auto* search = reinterpret_cast<ShownWindowSearch*>(search_address);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->process_id && IsWindowVisible(window)) {
    search->found = window;
    // Returning FALSE stops the enumeration at the first match, so a later window cannot replace
    // it.
    return FALSE;
  }
  return TRUE;
}

uint64_t CommittedPrivateBytes(HANDLE process) {
  uint64_t total = 0;
  MEMORY_BASIC_INFORMATION region{};
  // Each step goes to the end of the region just reported, free ones included. The walk ends when
  // the query fails, as it does past the last address of the process.
  for (const char* address = nullptr;
       VirtualQueryEx(process, address, &region, sizeof(region)) == sizeof(region);
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    // Reserved space is left out because it has no storage behind it, and mapped files and images
    // because they can be shared.
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
      total += region.RegionSize;
    }
  }
  return total;
}

}  // namespace

HWND WaitUntilShown(DWORD process_id, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    ShownWindowSearch search{process_id, nullptr};
    EnumWindows(MatchShownWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      return search.found;
    }
    // Tested after looking, so even a limit of zero gets one look.
    if (std::chrono::steady_clock::now() >= deadline) {
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::optional<MemoryUse> ReadMemoryUse(DWORD process_id) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id));
  if (!process) {
    return std::nullopt;
  }
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(process.get(), &counters, sizeof(counters))) {
    return std::nullopt;
  }
  return MemoryUse{CommittedPrivateBytes(process.get()), counters.WorkingSetSize};
}

std::optional<MemoryUse> WaitForSteadyMemory(DWORD process_id, std::chrono::milliseconds limit) {
  constexpr int kSameReadings = 5;
  constexpr std::chrono::milliseconds kPause{200};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::optional<MemoryUse> last = ReadMemoryUse(process_id);
  // The first reading counts as one. Five equal ones therefore take at least four pauses, or 0.8
  // seconds.
  int same = 1;
  while (last && same < kSameReadings && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPause);
    const std::optional<MemoryUse> next = ReadMemoryUse(process_id);
    if (!next) {
      return std::nullopt;
    }
    // Any change starts the count again: readings of 8, 9, 9, 9, 9, 9 count 1, 1, 2, 3, 4, 5 and
    // stop there. The working set is not compared and may still be moving.
    same = next->private_bytes == last->private_bytes ? same + 1 : 1;
    last = next;
  }
  return last;
}

bool CloseAndWaitForExit(testing::HostProcess& process, HWND window) {
  // Posted rather than sent, so this process does not block on the other's handling of the
  // message; the wait below does the waiting.
  PostMessageW(window, WM_CLOSE, 0, 0);
  return process.WaitForExit().has_value();
}

}  // namespace corvane::bench
