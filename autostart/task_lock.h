// Serialises every change to the logon task within the process: the
// set_auto_start workers with each other and with the update of the refresh
// that every "init" starts. Queries do not take it.
#ifndef CORVANE_AUTOSTART_TASK_LOCK_H_
#define CORVANE_AUTOSTART_TASK_LOCK_H_

#include <mutex>

namespace corvane {

// Not recursive: nothing that runs under it takes it again.
extern std::mutex TaskLock;

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_TASK_LOCK_H_
