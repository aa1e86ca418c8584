// IRegisteredTaskCollection: the tasks of a folder as GetTasks found them
// (by their paths relative to the root). Like the service's, it is a snapshot: a task deleted afterwards is
// still listed, and reading it then fails.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_REGISTERED_TASK_COLLECTION_OBJECT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_REGISTERED_TASK_COLLECTION_OBJECT_H_

#include <memory>
#include <string>
#include <vector>

#include "standin/task_scheduler/model_object.h"

namespace corvane::standin {

class RegisteredTaskCollectionObject final : public ModelObject<IRegisteredTaskCollection> {
 public:
  RegisteredTaskCollectionObject(std::shared_ptr<TaskSchedulerModel> model,
                                 std::vector<std::wstring> names)
      : ModelObject(std::move(model)), names_(std::move(names)) {}

  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override;
  // By 1-based position (any integer variant) or by name.
  HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, IRegisteredTask** task) override;

  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }

 private:
  const std::vector<std::wstring> names_;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_REGISTERED_TASK_COLLECTION_OBJECT_H_
