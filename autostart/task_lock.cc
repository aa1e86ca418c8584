#include "autostart/task_lock.h"

namespace corvane {

std::mutex TaskLock;

}  // namespace corvane
