/*
 * Forwards straight to Windows and hands back its result unchanged, leaving callers to judge
 * failure.
 */
#include "autostart/system_seams.h"

#include <objbase.h>

namespace corvane {

HRESULT CreateTaskService(ITaskService** service) {
  return CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_ALL, IID_ITaskService,
                          reinterpret_cast<void**>(service));
}

// A buffer that is too small fails the call, with the needed size left in its size argument.
BOOL LookUpAccountOfSid(PSID sid, LPWSTR name, LPDWORD name_size, LPWSTR domain,
                        LPDWORD domain_size, PSID_NAME_USE use) {
  return LookupAccountSidW(nullptr, sid, name, name_size, domain, domain_size, use);
}

}  // namespace corvane
