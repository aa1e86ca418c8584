// How the component obtains the Task Scheduler: CoCreateInstance of
// CLSID_TaskScheduler, unless a test put another factory in its place.
#ifndef CORVANE_AUTOSTART_TASK_SERVICE_FACTORY_H_
#define CORVANE_AUTOSTART_TASK_SERVICE_FACTORY_H_

#include <windows.h>
#include <taskschd.h>

namespace corvane {

using TaskServiceFactory = HRESULT (*)(ITaskService** service);

// A new, unconnected task service from the current factory.
HRESULT CreateTaskService(ITaskService** service);

// Replaces the factory for tests; null restores CoCreateInstance. Returns
// the factory it replaced. Set it while no operation is running.
TaskServiceFactory ReplaceTaskServiceFactory(TaskServiceFactory factory);

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_TASK_SERVICE_FACTORY_H_
