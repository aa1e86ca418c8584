// ITaskFolderCollection: the folders right below one folder, as GetFolders
// found them.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_COLLECTION_OBJECT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_COLLECTION_OBJECT_H_

#include <memory>
#include <string>
#include <vector>

#include "standin/task_scheduler/model_object.h"

namespace corvane::standin {

class FolderCollectionObject final : public ModelObject<ITaskFolderCollection> {
 public:
  // `paths` relative to the root folder.
  FolderCollectionObject(std::shared_ptr<TaskSchedulerModel> model, std::vector<std::wstring> paths)
      : ModelObject(std::move(model)), paths_(std::move(paths)) {}

  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override;
  // By 1-based position (any integer variant).
  HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, ITaskFolder** folder) override;

  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }

 private:
  const std::vector<std::wstring> paths_;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_FOLDER_COLLECTION_OBJECT_H_
