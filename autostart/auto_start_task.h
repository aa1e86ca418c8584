// Starting the client at logon through a Task Scheduler task that runs the
// executable with "--tray". These are what the VPN channel calls; each runs on
// a worker thread of its own inside a ComApartmentScope, never on the
// platform thread.
#ifndef CORVANE_AUTOSTART_AUTO_START_TASK_H_
#define CORVANE_AUTOSTART_AUTO_START_TASK_H_

#include <string>

#include "bridge/channel_arguments.h"
#include "bridge/shared_reply.h"

namespace corvane {

class AutoStartTask {
 public:
  // "set_auto_start": creates, enables, corrects or disables the task named by
  // "taskName" for "appPath"; answers through `reply` exactly once.
  static void SetAutoStart(const ArgumentMap& arguments, const SharedReply& reply);

  // Whether the task exists and is enabled; any failure reads as false.
  static bool QueryEnabled(const std::wstring& task_name);

  // Run for every "init": brings an enabled task up to date with "appPath".
  // Opens its own apartment; reports nothing.
  static void RefreshOnInit(const ArgumentMap& arguments);
};

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_AUTO_START_TASK_H_
