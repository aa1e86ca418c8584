// Privileges of this process's token enabled for as long as an owner lives,
// and put back as they were when it goes: the custom-action server may run
// other actions after this one, which must not find the system's rights
// enabled behind their back. Only the privileges this enabled are put back
// (AdjustTokenPrivileges' previous state holds exactly those); one the
// token does not hold stays absent, and the call that needs it fails and
// says so.
#ifndef CORVANE_INSTALLER_ENABLED_PRIVILEGES_H_
#define CORVANE_INSTALLER_ENABLED_PRIVILEGES_H_

#include <windows.h>

#include <initializer_list>
#include <vector>

#include "base/unique_handle.h"

namespace corvane {

class EnabledPrivileges {
 public:
  // Names such as SE_TCB_NAME.
  explicit EnabledPrivileges(std::initializer_list<const wchar_t*> names);
  ~EnabledPrivileges();

  EnabledPrivileges(const EnabledPrivileges&) = delete;
  EnabledPrivileges& operator=(const EnabledPrivileges&) = delete;

 private:
  UniqueHandle token_;
  // A TOKEN_PRIVILEGES of what was changed, as it was before; empty when
  // nothing was.
  std::vector<unsigned char> previous_;
};

}  // namespace corvane

#endif  // CORVANE_INSTALLER_ENABLED_PRIVILEGES_H_
