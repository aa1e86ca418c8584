// Starting a program, from the system, as the user of another logon session
// and in that session: with a primary token that carries the session, on
// its interactive desktop, with that user's environment. The system holds
// the privileges this takes (assigning a primary token, raising quotas,
// and for a session's own token acting as part of the operating system);
// each call enables them for its own length only (enabled_privileges.h).
#ifndef CORVANE_INSTALLER_TOKEN_START_H_
#define CORVANE_INSTALLER_TOKEN_START_H_

#include <windows.h>

#include <string>

#include "base/unique_handle.h"

namespace corvane {

struct TokenResult {
  UniqueHandle token;
  DWORD error = ERROR_SUCCESS;
};

// A primary token with the same user, groups, integrity level and session
// as `process`'s own, but with no privilege beyond traversing folders
// (CreateRestrictedToken with DISABLE_MAX_PRIVILEGE): what sends a host two
// messages needs its integrity level, which User Interface Privilege
// Isolation compares, and none of its rights. It carries exactly the access
// a start with it uses: assigning it, duplicating it, querying it.
TokenResult UnprivilegedTokenOf(HANDLE process);

// The token of the user logged on to `session`, elevated: the linked token
// of a filtered administrator's token, the token itself otherwise (a
// standard user's, which cannot start a program that requires
// administrator).
TokenResult ElevatedSessionToken(unsigned long session);

// The account of the user logged on to `session`, as a SID string ("S-1-5-
// 21-…"); empty when nobody is logged on there, or it cannot be told.
std::wstring SessionUser(unsigned long session);

// Whether a program started in a job object may leave it. The custom
// action's server may run in a job that ends its processes with it, and
// whose processes must all run in its session ("CreateJobObjectW"); a
// program meant to outlive the installation, or started in another
// session, asks to break away.
enum class JobBreakaway { kStay, kAskToLeave };

struct StartResult {
  UniqueHandle process;
  DWORD error = ERROR_SUCCESS;
  // Which step failed, for the log; empty when it started.
  const wchar_t* failed_step = L"";
  // Whether a breakaway asked for failed with ERROR_ACCESS_DENIED, and the
  // program started in the job instead.
  bool stayed_in_job = false;
};

// Starts `program` with `command_line` (which names it first) in `folder`,
// as `token`'s user, on winsta0\default of `token`'s session, with that
// user's environment (never with the system's: a token whose environment
// cannot be made does not start).
StartResult StartWithToken(HANDLE token, const std::wstring& program, std::wstring command_line,
                           const std::wstring& folder, JobBreakaway breakaway = JobBreakaway::kStay);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_TOKEN_START_H_
