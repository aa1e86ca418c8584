// The choices a test executable links in place of the product's at the
// seams of autostart/system_seams.h (tests/support's
// corvane_task_scheduler_seams): the task service and the account lookup
// come from a Task Scheduler model. Until a test gives one, both answer as
// a computer without a Task Scheduler would, so that no test reaches the
// system's by mistake.
#ifndef CORVANE_TESTS_SUPPORT_TASK_SCHEDULER_SEAMS_H_
#define CORVANE_TESTS_SUPPORT_TASK_SCHEDULER_SEAMS_H_

#include <memory>

#include "standin/task_scheduler/task_scheduler_model.h"

namespace corvane::testing {

// Null takes the model away again. Set it while no operation is running.
void UseTaskSchedulerModel(std::shared_ptr<standin::TaskSchedulerModel> model);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_TASK_SCHEDULER_SEAMS_H_
