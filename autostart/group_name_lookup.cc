#include "autostart/group_name_lookup.h"

#include <windows.h>
#include <sddl.h>

#include "autostart/platform_calls.h"

namespace corvane {
namespace {

constexpr DWORD kNameCapacity = 256;

// Frees a SID that ConvertStringSidToSidW allocated.
struct LocalSid {
  PSID sid = nullptr;
  ~LocalSid() { LocalFree(sid); }
};

}  // namespace

void ResolveGroupName(const std::wstring& sid, std::wstring& name) {
  LocalSid converted;
  if (!ConvertStringSidToSidW(sid.c_str(), &converted.sid)) {
    return;
  }
  wchar_t account[kNameCapacity] = {};
  wchar_t domain[kNameCapacity] = {};
  DWORD account_size = kNameCapacity;
  DWORD domain_size = kNameCapacity;
  SID_NAME_USE use = SidTypeUnknown;
  if (!LookUpAccountOfSid(converted.sid, account, &account_size, domain, &domain_size, &use)) {
    return;
  }
  // The account alone: the task's principal reads back without the domain.
  account[kNameCapacity - 1] = L'\0';
  name = account;
}

}  // namespace corvane
