// IPrincipal: who the task runs as and at which run level.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_PRINCIPAL_OBJECT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_PRINCIPAL_OBJECT_H_

#include <memory>

#include "standin/task_scheduler/model_object.h"

namespace corvane::standin {

class PrincipalObject final : public ModelObject<IPrincipal> {
 public:
  PrincipalObject(std::shared_ptr<TaskSchedulerModel> model, const PrincipalData& data)
      : ModelObject(std::move(model)), data_(data) {}

  const PrincipalData& data() const { return data_; }

  HRESULT STDMETHODCALLTYPE get_Id(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Id(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_DisplayName(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_UserId(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_UserId(BSTR user) override;
  HRESULT STDMETHODCALLTYPE get_LogonType(TASK_LOGON_TYPE* logon) override;
  HRESULT STDMETHODCALLTYPE put_LogonType(TASK_LOGON_TYPE logon) override;
  HRESULT STDMETHODCALLTYPE get_GroupId(BSTR* group) override;
  HRESULT STDMETHODCALLTYPE put_GroupId(BSTR group) override;
  HRESULT STDMETHODCALLTYPE get_RunLevel(TASK_RUNLEVEL_TYPE* level) override;
  HRESULT STDMETHODCALLTYPE put_RunLevel(TASK_RUNLEVEL_TYPE level) override;

 private:
  PrincipalData data_;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_PRINCIPAL_OBJECT_H_
