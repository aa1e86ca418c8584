// ITaskFolder for the root folder ("\"): finding, listing, registering and
// deleting tasks.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_OBJECT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_OBJECT_H_

#include <memory>

#include "standin/task_scheduler/model_object.h"

namespace corvane::standin {

class FolderObject final : public ModelObject<ITaskFolder> {
 public:
  explicit FolderObject(std::shared_ptr<TaskSchedulerModel> model)
      : ModelObject(std::move(model)) {}

  // Fails for a task that does not exist.
  HRESULT STDMETHODCALLTYPE GetTask(BSTR path, IRegisteredTask** task) override;
  // Every task of the folder as it is now; the model has no hidden tasks, so
  // TASK_ENUM_HIDDEN changes nothing.
  HRESULT STDMETHODCALLTYPE GetTasks(LONG flags, IRegisteredTaskCollection** tasks) override;
  // `flags` is reserved and must be 0; fails for a task that does not exist.
  HRESULT STDMETHODCALLTYPE DeleteTask(BSTR name, LONG flags) override;
  // Stores a copy of the definition as it is now.
  HRESULT STDMETHODCALLTYPE RegisterTaskDefinition(BSTR path, ITaskDefinition* definition,
                                                   LONG flags, VARIANT user, VARIANT password,
                                                   TASK_LOGON_TYPE logon_type, VARIANT sddl,
                                                   IRegisteredTask** task) override;

  HRESULT STDMETHODCALLTYPE get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Path(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFolder(BSTR, ITaskFolder**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFolders(LONG, ITaskFolderCollection**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateFolder(BSTR, VARIANT, ITaskFolder**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DeleteFolder(BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RegisterTask(BSTR, BSTR, LONG, VARIANT, VARIANT, TASK_LOGON_TYPE,
                                         VARIANT, IRegisteredTask**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetSecurityDescriptor(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSecurityDescriptor(BSTR, LONG) override { return E_NOTIMPL; }
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_OBJECT_H_
