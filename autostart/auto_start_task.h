// Starting the client at logon through a Task Scheduler task that runs the
// executable with "--tray". These are what the VPN channel calls; each runs on
// a worker thread of its own inside a ComApartmentScope, never on the
// platform thread.
#ifndef CORVANE_AUTOSTART_AUTO_START_TASK_H_
#define CORVANE_AUTOSTART_AUTO_START_TASK_H_

#include <string>

#include "base/channel_arguments.h"
#include "base/shared_reply.h"

#ifdef _WIN32
#include <windows.h>

struct ITaskFolder;
struct ITaskDefinition;
#endif

namespace corvane {

#ifdef _WIN32
struct RootFolderConnection;
#endif

class AutoStartTask {
 public:
  // "set_auto_start": creates, enables, corrects or disables the task named by
  // "taskName" for "appPath"; answers through `reply` exactly once. A name or
  // path that is empty or holds a NUL is refused before the Task Scheduler
  // is asked anything.
  static void SetAutoStart(const ArgumentMap& arguments, const SharedReply& reply);

  // Whether the task exists and is enabled; any failure reads as false, and
  // so does a name holding a NUL, without asking.
  static bool QueryEnabled(const std::wstring& task_name);

  // Run for every "init": brings an enabled task up to date with "appPath";
  // a name or path holding a NUL changes nothing.
  // Opens its own apartment; reports nothing.
  static void RefreshOnInit(const ArgumentMap& arguments);

#ifdef _WIN32
  // The Task Scheduler side. Callers hold TaskLock around CreateLogonTask and
  // UpdateLogonTask; none of these report anything to the user interface.

  // Task service, connection and root folder, or the first step that failed.
  static RootFolderConnection OpenRootFolder();

  // Builds and registers a new logon task; any failure before registration
  // leaves nothing behind.
  static void CreateLogonTask(const std::wstring& task_name, const std::wstring& app_path);

  // Corrects an existing task in place; registers only when something differed.
  static void UpdateLogonTask(const std::wstring& task_name, const std::wstring& app_path);

  static HRESULT RegisterLogonTask(const std::wstring& task_name,
                                   ITaskFolder* root_folder,
                                   ITaskDefinition* definition);

  // Each sets `changed` when it found a value to correct. The result says
  // whether the step could read what it needed; callers go by `changed`.
  static bool EnsurePrincipal(ITaskDefinition* definition, bool& changed);
  static bool EnsureLogonTrigger(ITaskDefinition* definition, bool& changed);
  static bool EnsureTrayAction(ITaskDefinition* definition,
                               const std::wstring& app_path,
                               bool& changed);
  static bool EnsureTaskSettings(ITaskDefinition* definition, bool& changed);

  // Replaces `name` with the account name of `sid` (domain dropped); leaves
  // it unchanged when the SID cannot be resolved.
  static void ResolveGroupName(const std::wstring& sid, std::wstring& name);
#endif
};

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_AUTO_START_TASK_H_
