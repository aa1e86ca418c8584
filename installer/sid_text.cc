#include "installer/sid_text.h"

#include <sddl.h>

#include <vector>

#include "base/unique_handle.h"

namespace corvane {
std::wstring SidText(PSID sid) {
  UniqueLocalMemory<wchar_t*> text;
  if (sid == nullptr || !ConvertSidToStringSidW(sid, text.Receive())) {
    return {};
  }
  return text.get();
}

std::wstring TokenUser(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
  if (size == 0) {
    return {};
  }
  std::vector<unsigned char> user(size);
  if (!GetTokenInformation(token, ::TokenUser, user.data(), size, &size)) {
    return {};
  }
  return SidText(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
}

}  // namespace corvane
