// How a SID becomes an account name: LookupAccountSidW, unless a test put
// another lookup in its place (to model a group that cannot be resolved).
#ifndef CORVANE_AUTOSTART_GROUP_NAME_LOOKUP_H_
#define CORVANE_AUTOSTART_GROUP_NAME_LOOKUP_H_

#include <windows.h>

namespace corvane {

using AccountSidLookup = BOOL(WINAPI*)(LPCWSTR system_name, PSID sid, LPWSTR name,
                                       LPDWORD name_size, LPWSTR domain, LPDWORD domain_size,
                                       PSID_NAME_USE use);

// Replaces the lookup for tests; null restores LookupAccountSidW. Returns
// the lookup it replaced. Set it while no operation is running.
AccountSidLookup ReplaceAccountSidLookup(AccountSidLookup lookup);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_GROUP_NAME_LOOKUP_H_
