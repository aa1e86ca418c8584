// The installer's close event (kInstallerCloseEventName), as both its sides
// reach it: the host that watches it and the installer's action that sets
// it. Any local user may create an event in the global namespace, and an
// access list given at creation binds nothing when the event exists already,
// so an event made first by someone else would let that someone end every
// Corvane on the machine, or keep them from ending. Hence its owner decides:
// only an event owned by the system or the administrators' group is used.
#ifndef CORVANE_BASE_INSTALLER_CLOSE_EVENT_H_
#define CORVANE_BASE_INSTALLER_CLOSE_EVENT_H_

#include <windows.h>

#include "base/unique_handle.h"

namespace corvane {

// Owner, access list and no inheritance for the event this process creates:
// owned by the administrators' group (which an elevated administrator's
// token and the system's may name as owner), full access for the system and
// the administrators, nothing for anyone else.
inline constexpr wchar_t kInstallerCloseEventSecurity[] = L"O:BAD:P(A;;GA;;;SY)(A;;GA;;;BA)";

enum class CloseEventStatus {
  kReady,
  // It exists with another owner, or shuts us out, or is no event: someone
  // else holds the name.
  kHeldByAnother,
  // Neither created nor opened (for example access denied).
  kFailed,
};

struct CloseEvent {
  CloseEventStatus status = CloseEventStatus::kFailed;
  UniqueHandle event;
  // The system's error code when it failed.
  DWORD error = ERROR_SUCCESS;
};

// Whether an event with this owner may be trusted: the local system or the
// administrators' group.
bool IsTrustedCloseEventOwner(PSID owner);

// Creates the event, or opens the existing one, with `access` (READ_CONTROL is
// added, to read its owner); its handle only when it is kReady.
CloseEvent OpenInstallerCloseEvent(DWORD access);

}  // namespace corvane

#endif  // CORVANE_BASE_INSTALLER_CLOSE_EVENT_H_
