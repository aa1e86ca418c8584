#include "autostart/task_service_factory.h"

#include <objbase.h>

#include <atomic>

namespace corvane {
namespace {

HRESULT CreateSystemTaskService(ITaskService** service) {
  return CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_ALL, IID_ITaskService,
                          reinterpret_cast<void**>(service));
}

// Read by every worker, so an atomic even though tests set it only between
// operations.
std::atomic<TaskServiceFactory> current_factory{&CreateSystemTaskService};

}  // namespace

HRESULT CreateTaskService(ITaskService** service) { return current_factory.load()(service); }

TaskServiceFactory ReplaceTaskServiceFactory(TaskServiceFactory factory) {
  return current_factory.exchange(factory != nullptr ? factory : &CreateSystemTaskService);
}

}  // namespace corvane
