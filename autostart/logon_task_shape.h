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

// The Task Scheduler's and OLE's numbers, as the Windows SDK defines them
// (definition_editor.cc holds them against it), so that the corrections are
// decided without the SDK.
inline constexpr long kRunLevelHighest = 1;   // TASK_RUNLEVEL_HIGHEST
inline constexpr long kLogonTypeGroup = 4;    // TASK_LOGON_GROUP
inline constexpr long kLogonTriggerType = 9;  // TASK_TRIGGER_LOGON
inline constexpr long kExecActionType = 0;    // TASK_ACTION_EXEC
inline constexpr long kOleTrue = -1;          // VARIANT_TRUE
inline constexpr long kOleFalse = 0;          // VARIANT_FALSE

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_LOGON_TASK_SHAPE_H_
