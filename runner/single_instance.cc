#include "runner/single_instance.h"

#include <utility>

#include "base/instance_names.h"

namespace corvane {
namespace {

// How often a waiting start looks for a window: short beside a person's
// patience, long beside a window's creation.
constexpr DWORD kLookInterval = 50;

}  // namespace

InstanceClaim ClaimSingleInstance(std::chrono::milliseconds patience) {
  InstanceClaim claim;
  UniqueHandle mutex(CreateMutexW(nullptr, TRUE, kSingleInstanceMutexName));
  if (!mutex) {
    return claim;
  }
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    claim.guard = std::move(mutex);
    return claim;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  do {
    // Abandoned means that the instance ended without letting go, as every
    // instance ends: the mutex is this process's now all the same.
    const DWORD waited = WaitForSingleObject(mutex.get(), kLookInterval);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
      claim.guard = std::move(mutex);
      return claim;
    }
    if (waited != WAIT_TIMEOUT) {
      return claim;
    }
    if (const HWND running = FindWindowW(kWindowClassName, nullptr)) {
      claim.running = running;
      return claim;
    }
  } while (std::chrono::steady_clock::now() < deadline);
  return claim;
}

}  // namespace corvane
