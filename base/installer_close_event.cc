#include "base/installer_close_event.h"

#include <aclapi.h>
#include <sddl.h>

#include <utility>

#include "base/instance_names.h"
#include "base/unique_handle.h"

namespace corvane {

bool IsTrustedCloseEventOwner(PSID owner) {
  return owner != nullptr && IsValidSid(owner) &&
         (IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid));
}

CloseEvent OpenInstallerCloseEvent(DWORD access) {
  CloseEvent result;
  UniqueLocalMemory<PSECURITY_DESCRIPTOR> descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kInstallerCloseEventSecurity, SDDL_REVISION_1,
                                                            descriptor.Receive(), nullptr)) {
    result.error = GetLastError();
    return result;
  }
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor.get(), FALSE};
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
  // The owner points into the descriptor, which lives to the end.
  PSID owner = nullptr;
  UniqueLocalMemory<PSECURITY_DESCRIPTOR> found;
  const DWORD error = GetSecurityInfo(event.get(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                      nullptr, nullptr, found.Receive());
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
