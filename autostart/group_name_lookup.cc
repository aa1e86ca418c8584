/*
 * Turns a textual SID into a binary one and looks up its account, assigning the caller's string
 * only after both steps succeeded.
 */
#include "autostart/group_name_lookup.h"

#include <windows.h>
#include <sddl.h>

#include "autostart/system_seams.h"
#include "base/unique_handle.h"

namespace corvane {
namespace {

// Size of each buffer in characters, terminator included, so an account name of up to 255 fits.
constexpr DWORD kNameCapacity = 256;

}  // namespace

void ResolveGroupName(const std::wstring& sid, std::wstring& name) {
  UniqueLocalMemory<PSID> converted;
  if (!ConvertStringSidToSidW(sid.c_str(), converted.Receive())) {
    return;
  }
  wchar_t account[kNameCapacity] = {};
  wchar_t domain[kNameCapacity] = {};
  DWORD account_size = kNameCapacity;
  DWORD domain_size = kNameCapacity;
  SID_NAME_USE use = SidTypeUnknown;
  if (!LookUpAccountOfSid(converted.get(), account, &account_size, domain, &domain_size, &use)) {
    return;
  }
  // The account alone: the task's principal reads back without the domain.
  account[kNameCapacity - 1] = L'\0';
  name = account;
}

}  // namespace corvane
