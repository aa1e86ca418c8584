#include "base/installer_close_event.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>

#include "base/instance_names.h"

namespace corvane {
namespace {

struct LocalMemoryDeleter {
  void operator()(void* memory) const { LocalFree(memory); }
};
using LocalMemory = std::unique_ptr<void, LocalMemoryDeleter>;

}  // namespace

bool IsTrustedCloseEventOwner(PSID owner) {
  return owner != nullptr && IsValidSid(owner) &&
         (IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid));
}

CloseEvent OpenInstallerCloseEvent(DWORD access) {
  CloseEvent result;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kInstallerCloseEventSecurity, SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    result.error = GetLastError();
    return result;
  }
  const LocalMemory owned_descriptor(descriptor);
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
  UniqueHandle event(
      CreateEventExW(&attributes, kInstallerCloseEventName, CREATE_EVENT_MANUAL_RESET, access | READ_CONTROL));
  if (!event) {
    result.error = GetLastError();
    // A mutex, semaphore or the like under the name, or an event whose access
    // list shuts out the system and administrators, which ours never does.
    result.status = result.error == ERROR_INVALID_HANDLE || result.error == ERROR_ACCESS_DENIED
                        ? CloseEventStatus::kHeldByAnother
                        : CloseEventStatus::kFailed;
    return result;
  }
  // Read back whether it was made here or found: the owner is what this
  // process asked for only when it made it, and another process may have
  // made it a moment before.
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR found = nullptr;
  const DWORD error = GetSecurityInfo(event.get(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                      nullptr, nullptr, &found);
  const LocalMemory owned_found(found);
  if (error != ERROR_SUCCESS) {
    result.error = error;
    return result;
  }
  if (!IsTrustedCloseEventOwner(owner)) {
    result.status = CloseEventStatus::kHeldByAnother;
    return result;
  }
  result.status = CloseEventStatus::kReady;
  result.event = std::move(event);
  return result;
}

}  // namespace corvane
