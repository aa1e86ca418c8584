// The fixed values of the logon task that creation writes and correction
// restores.
#ifndef CORVANE_AUTOSTART_LOGON_TASK_SHAPE_H_
#define CORVANE_AUTOSTART_LOGON_TASK_SHAPE_H_

namespace corvane {

inline constexpr wchar_t kRootFolderPath[] = L"\\";

// The built-in Users group: the task runs for whoever logs on.
inline constexpr wchar_t kUsersGroupSid[] = L"S-1-5-32-545";

// The client starts hidden, in the tray.
inline constexpr wchar_t kTrayArgument[] = L"--tray";

// ISO 8601 duration zero: no execution time limit.
inline constexpr wchar_t kNoTimeLimit[] = L"PT0S";

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_SHAPE_H_
