#include "autostart/group_name_lookup.h"

#include <sddl.h>

#include <atomic>
#include <string>

#include "autostart/auto_start_task.h"

namespace corvane {
namespace {

std::atomic<AccountSidLookup> current_lookup{&LookupAccountSidW};

constexpr DWORD kNameCapacity = 256;

// Frees a SID that ConvertStringSidToSidW allocated.
struct LocalSid {
  PSID sid = nullptr;
  ~LocalSid() { LocalFree(sid); }
};

}  // namespace

AccountSidLookup ReplaceAccountSidLookup(AccountSidLookup lookup) {
  return current_lookup.exchange(lookup != nullptr ? lookup : &LookupAccountSidW);
}

void AutoStartTask::ResolveGroupName(const std::wstring& sid, std::wstring& name) {
  LocalSid converted;
  if (!ConvertStringSidToSidW(sid.c_str(), &converted.sid)) {
    return;
  }
  wchar_t account[kNameCapacity] = {};
  wchar_t domain[kNameCapacity] = {};
  DWORD account_size = kNameCapacity;
  DWORD domain_size = kNameCapacity;
  SID_NAME_USE use = SidTypeUnknown;
  if (!current_lookup.load()(nullptr, converted.sid, account, &account_size, domain, &domain_size,
                             &use)) {
    return;
  }
  // The account alone: the task's principal reads back without the domain.
  account[kNameCapacity - 1] = L'\0';
  name = account;
}

}  // namespace corvane
