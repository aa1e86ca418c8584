/*
 * Answers count and item requests from the list of paths fixed at construction, so tasks
 * registered or deleted later do not change it.
 */
#include "standin/task_scheduler/folder_collection_object.h"

#include "standin/task_scheduler/folder_object.h"
#include "standin/task_scheduler/model_property.h"

namespace corvane::standin {

HRESULT FolderCollectionObject::get_Count(LONG* count) {
  return GetValue(model(), ModelCall::kGetFolderCount, static_cast<LONG>(paths_.size()), count);
}

HRESULT FolderCollectionObject::get_Item(VARIANT index, ITaskFolder** folder) {
  if (folder == nullptr) {
    return E_POINTER;
  }
  *folder = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetFolderItem);
  if (FAILED(result)) {
    return result;
  }
  // With three paths, position 1 gives slot 0 and position 3 gives slot 2; 0, 4 or a variant that
  // does not convert to an integer gives E_INVALIDARG.
  const auto slot = ItemSlot(index, paths_.size());
  if (!slot) {
    return E_INVALIDARG;
  }
  HandOut(MakeModelObject<FolderObject>(shared_model(), paths_[*slot]), folder);
  return result;
}

}  // namespace corvane::standin
