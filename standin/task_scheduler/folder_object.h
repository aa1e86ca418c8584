// ITaskFolder for the root folder ("\") or one below it: finding, listing,
// registering and deleting tasks, and listing the folders below. A task in a
// folder below the root is a task whose name in the model is its path
// relative to the root ("Tidewell\Corvane"); a folder exists while a task
// is in it or below it.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_OBJECT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_OBJECT_H_

#include <memory>

#include "standin/task_scheduler/model_object.h"

namespace corvane::standin {

class FolderObject final : public ModelObject<ITaskFolder> {
 public:
  // `path` relative to the root, without backslashes at its ends; empty
  // for the root.
  explicit FolderObject(std::shared_ptr<TaskSchedulerModel> model, std::wstring path = {})
      : ModelObject(std::move(model)), path_(std::move(path)) {}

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
  // "\" for the root, "\Tidewell" for a folder below it.
  HRESULT STDMETHODCALLTYPE get_Path(BSTR* path) override;
  HRESULT STDMETHODCALLTYPE GetFolder(BSTR, ITaskFolder**) override { return E_NOTIMPL; }
  // The folders right below this one, by name; `flags` is reserved and
  // must be 0.
  HRESULT STDMETHODCALLTYPE GetFolders(LONG flags, ITaskFolderCollection** folders) override;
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

 private:
  // The model's name of a task of this folder.
  std::wstring InFolder(const std::wstring& name) const;

  const std::wstring path_;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_OBJECT_H_
