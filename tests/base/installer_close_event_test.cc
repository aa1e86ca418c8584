// Whose close event the host and the installer accept: one made by another
// program under the same name is refused, whoever sets it.
#include <gtest/gtest.h>

#include <windows.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

#include "base/installer_close_event.h"
#include "base/instance_names.h"

namespace corvane::testing {
namespace {

struct LocalMemoryDeleter {
  void operator()(void* memory) const { LocalFree(memory); }
};

std::wstring OwnUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return {};
  }
  std::vector<BYTE> user(512);
  DWORD size = 0;
  const BOOL read = GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size);
  CloseHandle(token);
  wchar_t* text = nullptr;
  if (!read || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) {
    return {};
  }
  const std::wstring sid(text);
  LocalFree(text);
  return sid;
}

TEST(InstallerCloseEventTest, OnlyTheSystemOrTheAdministratorsAreTrustedOwners) {
  const struct {
    const wchar_t* sid;
    bool trusted;
  } cases[] = {
      {L"S-1-5-18", true},                // the local system
      {L"S-1-5-32-544", true},            // the administrators' group
      {L"S-1-5-21-1-2-3-1000", false},    // a user, an administrator or not
      {L"S-1-5-21-1-2-3-500", false},     // the built-in Administrator account itself
      {L"S-1-1-0", false},                // everyone
      {L"S-1-5-32-545", false},           // users
      {L"S-1-5-19", false},               // local service
      {L"S-1-5-20", false},               // network service
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.sid, each.sid + wcslen(each.sid)));
    PSID sid = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidW(each.sid, &sid));
    const std::unique_ptr<void, LocalMemoryDeleter> owned(sid);
    EXPECT_EQ(IsTrustedCloseEventOwner(sid), each.trusted);
  }
  EXPECT_FALSE(IsTrustedCloseEventOwner(nullptr));
}

// Made here, the event is owned by the administrators and ready; made first
// by a user (owner: the user, open to everyone) or taken by another kind of
// object, it is held by another and no handle is given.
TEST(InstallerCloseEventTest, AnEventMadeFirstByAnotherIsRefused) {
  {
    const CloseEvent own = OpenInstallerCloseEvent(SYNCHRONIZE);
    ASSERT_EQ(own.status, CloseEventStatus::kReady) << own.error;
    EXPECT_TRUE(own.event);
  }
  const std::wstring user = OwnUserSid();
  ASSERT_FALSE(user.empty());
  const std::wstring squat = L"O:" + user + L"D:(A;;GA;;;WD)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(squat.c_str(), SDDL_REVISION_1, &descriptor,
                                                                   nullptr));
  const std::unique_ptr<void, LocalMemoryDeleter> owned(descriptor);
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
  {
    const UniqueHandle squatted(CreateEventW(&attributes, TRUE, FALSE, kInstallerCloseEventName));
    ASSERT_TRUE(squatted) << GetLastError();
    const CloseEvent found = OpenInstallerCloseEvent(EVENT_MODIFY_STATE | SYNCHRONIZE);
    EXPECT_EQ(found.status, CloseEventStatus::kHeldByAnother);
    EXPECT_FALSE(found.event);
  }
  {
    const UniqueHandle mutex(CreateMutexW(nullptr, FALSE, kInstallerCloseEventName));
    ASSERT_TRUE(mutex) << GetLastError();
    const CloseEvent found = OpenInstallerCloseEvent(SYNCHRONIZE);
    EXPECT_EQ(found.status, CloseEventStatus::kHeldByAnother);
    EXPECT_FALSE(found.event);
  }
}

}  // namespace
}  // namespace corvane::testing
