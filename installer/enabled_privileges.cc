#include "installer/enabled_privileges.h"

#include <cstddef>

namespace corvane {

EnabledPrivileges::EnabledPrivileges(std::initializer_list<const wchar_t*> names) {
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token_.Receive())) {
    token_.reset();
    return;
  }
  const size_t size = offsetof(TOKEN_PRIVILEGES, Privileges) + names.size() * sizeof(LUID_AND_ATTRIBUTES);
  std::vector<unsigned char> wanted(size);
  auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(wanted.data());
  LUID_AND_ATTRIBUTES* const entries = privileges->Privileges;
  for (const wchar_t* name : names) {
    LUID_AND_ATTRIBUTES& entry = entries[privileges->PrivilegeCount];
    if (LookupPrivilegeValueW(nullptr, name, &entry.Luid)) {
      entry.Attributes = SE_PRIVILEGE_ENABLED;
      ++privileges->PrivilegeCount;
    }
  }
  if (privileges->PrivilegeCount == 0) {
    return;
  }
  previous_.resize(size);
  DWORD written = 0;
  if (!AdjustTokenPrivileges(token_.get(), FALSE, privileges, static_cast<DWORD>(previous_.size()),
                             reinterpret_cast<TOKEN_PRIVILEGES*>(previous_.data()), &written)) {
    previous_.clear();
  }
}

EnabledPrivileges::~EnabledPrivileges() {
  if (token_ && !previous_.empty() && reinterpret_cast<TOKEN_PRIVILEGES*>(previous_.data())->PrivilegeCount != 0) {
    AdjustTokenPrivileges(token_.get(), FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(previous_.data()), 0, nullptr,
                          nullptr);
  }
}

}  // namespace corvane
