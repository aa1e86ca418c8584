// Starting the client at logon through a Task Scheduler task that runs the
// executable with "--tray". These are what the VPN channel calls, each on a
// worker thread of its own, never on the platform thread. Each opens a
// single-threaded COM apartment of its own around its work and its answer.
#ifndef CORVANE_AUTOSTART_AUTO_START_TASK_H_
#define CORVANE_AUTOSTART_AUTO_START_TASK_H_

#include <string>

#include "channel/channel_arguments.h"
#include "channel/shared_reply.h"

namespace corvane {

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
  // a name or path holding a NUL changes nothing. Reports nothing.
  static void RefreshOnInit(const ArgumentMap& arguments);
};

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_AUTO_START_TASK_H_
