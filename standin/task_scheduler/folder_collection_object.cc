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
  VARIANT position;
  VariantInit(&position);
  if (FAILED(VariantChangeType(&position, &index, 0, VT_I4)) || position.lVal < 1 ||
      static_cast<size_t>(position.lVal) > paths_.size()) {
    return E_INVALIDARG;
  }
  HandOut(MakeModelObject<FolderObject>(shared_model(), paths_[static_cast<size_t>(position.lVal) - 1]), folder);
  return result;
}

}  // namespace corvane::standin
