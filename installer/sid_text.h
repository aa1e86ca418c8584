// Users as the installer's actions hand them on and compare them: SID
// strings ("S-1-5-21-…"), the same for a user whatever name the account
// has now.
#ifndef CORVANE_INSTALLER_SID_TEXT_H_
#define CORVANE_INSTALLER_SID_TEXT_H_

#include <windows.h>

#include <string>

namespace corvane {

// Empty when `sid` is null or cannot be converted.
std::wstring SidText(PSID sid);

// The user of a token opened with TOKEN_QUERY; empty when it cannot be
// read.
std::wstring TokenUser(HANDLE token);

}  // namespace corvane

#endif  // CORVANE_INSTALLER_SID_TEXT_H_
