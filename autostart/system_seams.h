// The two calls auto-start makes into Windows outside the Task Scheduler's
// own interfaces. The product's choices are made in system_seams.cc, a
// file of its own, so that a test executable can link its own in their
// place.
#ifndef CORVANE_AUTOSTART_SYSTEM_SEAMS_H_
#define CORVANE_AUTOSTART_SYSTEM_SEAMS_H_

#include <windows.h>
#include <taskschd.h>

namespace corvane {

// A new, unconnected task service: CoCreateInstance of CLSID_TaskScheduler
// for any class context.
HRESULT CreateTaskService(ITaskService** service);

// The account name and domain of `sid` on the local computer, as
// LookupAccountSidW gives them (sizes in UTF-16 units).
BOOL LookUpAccountOfSid(PSID sid, LPWSTR name, LPDWORD name_size, LPWSTR domain,
                        LPDWORD domain_size, PSID_NAME_USE use);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_SYSTEM_SEAMS_H_
