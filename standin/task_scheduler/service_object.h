// ITaskService: connecting to the local service, its root folder and new
// definitions.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_SERVICE_OBJECT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_SERVICE_OBJECT_H_

#include <memory>

#include "standin/task_scheduler/model_object.h"

namespace corvane::standin {

class ServiceObject final : public ModelObject<ITaskService> {
 public:
  explicit ServiceObject(std::shared_ptr<TaskSchedulerModel> model)
      : ModelObject(std::move(model)) {}

  // Local computer only: a server name fails.
  HRESULT STDMETHODCALLTYPE Connect(VARIANT server, VARIANT user, VARIANT domain,
                                    VARIANT password) override;
  // Only the root folder, "\", and only once connected.
  HRESULT STDMETHODCALLTYPE GetFolder(BSTR path, ITaskFolder** folder) override;
  // A definition with every default; `flags` is reserved and must be 0.
  HRESULT STDMETHODCALLTYPE NewTask(DWORD flags, ITaskDefinition** definition) override;

  HRESULT STDMETHODCALLTYPE GetRunningTasks(LONG, IRunningTaskCollection**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_Connected(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TargetServer(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ConnectedUser(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ConnectedDomain(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_HighestVersion(DWORD*) override { return E_NOTIMPL; }

 private:
  bool connected_ = false;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_SERVICE_OBJECT_H_
