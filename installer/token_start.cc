#include "installer/token_start.h"

#include <userenv.h>
#include <wtsapi32.h>

#include "installer/enabled_privileges.h"
#include "installer/sid_text.h"

namespace corvane {
namespace {

struct EnvironmentBlockKind {
  using Handle = void*;
  static bool IsNone(Handle block) { return block == nullptr; }
  static void Free(Handle block) { DestroyEnvironmentBlock(block); }
};
using UniqueEnvironmentBlock = UniqueResource<EnvironmentBlockKind>;

}  // namespace

TokenResult UnprivilegedTokenOf(HANDLE process) {
  TokenResult result;
  UniqueHandle own;
  // CreateRestrictedToken hands the new token out with the access the
  // existing handle has.
  if (!OpenProcessToken(process, TOKEN_ASSIGN_PRIMARY | TOKEN_DUPLICATE | TOKEN_QUERY, own.Receive()) ||
      !CreateRestrictedToken(own.get(), DISABLE_MAX_PRIVILEGE, 0, nullptr, 0, nullptr, 0, nullptr,
                             result.token.Receive())) {
    result.error = GetLastError();
    result.token.reset();
  }
  return result;
}

TokenResult ElevatedSessionToken(unsigned long session) {
  TokenResult result;
  UniqueHandle user;
  {
    const EnabledPrivileges tcb({SE_TCB_NAME});
    if (!WTSQueryUserToken(session, user.Receive())) {
      result.error = GetLastError();
      return result;
    }
  }
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  if (GetTokenInformation(user.get(), TokenElevationType, &type, sizeof(type), &size) &&
      type == TokenElevationTypeLimited) {
    // Asked for by a holder of SeTcbPrivilege, the linked token is a primary
    // one ("TOKEN_LINKED_TOKEN").
    const EnabledPrivileges tcb({SE_TCB_NAME});
    TOKEN_LINKED_TOKEN linked{};
    if (!GetTokenInformation(user.get(), TokenLinkedToken, &linked, sizeof(linked), &size)) {
      result.error = GetLastError();
      return result;
    }
    result.token.reset(linked.LinkedToken);
    return result;
  }
  result.token = std::move(user);
  return result;
}

std::wstring SessionUser(unsigned long session) {
  UniqueHandle token;
  {
    const EnabledPrivileges tcb({SE_TCB_NAME});
    if (!WTSQueryUserToken(session, token.Receive())) {
      return {};
    }
  }
  return TokenUser(token.get());
}

StartResult StartWithToken(HANDLE token, const std::wstring& program, std::wstring command_line,
                           const std::wstring& folder, JobBreakaway breakaway) {
  StartResult result;
  UniqueEnvironmentBlock environment;
  if (!CreateEnvironmentBlock(environment.Receive(), token, FALSE)) {
    result.error = GetLastError();
    result.failed_step = L"the user's environment could not be made";
    return result;
  }
  const EnabledPrivileges rights({SE_ASSIGNPRIMARYTOKEN_NAME, SE_INCREASE_QUOTA_NAME});
  wchar_t desktop[] = L"winsta0\\default";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.lpDesktop = desktop;
  PROCESS_INFORMATION started{};
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP;
  if (breakaway == JobBreakaway::kAskToLeave) {
    flags |= CREATE_BREAKAWAY_FROM_JOB;
  }
  const auto start = [&] {
    return CreateProcessAsUserW(token, program.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags,
                                environment.get(), folder.empty() ? nullptr : folder.c_str(), &startup, &started);
  };
  BOOL created = start();
  bool retried_in_job = false;
  // A breakaway needs a job that allows it (JOB_OBJECT_LIMIT_BREAKAWAY_OK,
  // "Process Creation Flags"); where the job does not, this is the error
  // Windows returns in practice, and the program starts inside the job. The
  // same error may have another cause, which the start inside the job then
  // meets again and reports.
  if (!created && (flags & CREATE_BREAKAWAY_FROM_JOB) != 0 && GetLastError() == ERROR_ACCESS_DENIED) {
    flags &= ~static_cast<DWORD>(CREATE_BREAKAWAY_FROM_JOB);
    retried_in_job = true;
    created = start();
    result.stayed_in_job = created != FALSE;
  }
  if (!created) {
    result.error = GetLastError();
    result.failed_step = retried_in_job ? L"the process could not be created, neither leaving the installer's job "
                                          L"(access denied) nor inside it"
                                        : L"the process could not be created";
    return result;
  }
  const UniqueHandle thread(started.hThread);
  result.process.reset(started.hProcess);
  return result;
}

}  // namespace corvane
