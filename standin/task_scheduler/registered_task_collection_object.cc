#include "standin/task_scheduler/registered_task_collection_object.h"

#include <algorithm>

#include "standin/task_scheduler/model_property.h"
#include "standin/task_scheduler/registered_task_object.h"

namespace corvane::standin {

HRESULT RegisteredTaskCollectionObject::get_Count(LONG* count) {
  return GetValue(model(), ModelCall::kGetTaskCount, static_cast<LONG>(names_.size()), count);
}

HRESULT RegisteredTaskCollectionObject::get_Item(VARIANT index, IRegisteredTask** task) {
  if (task == nullptr) {
    return E_POINTER;
  }
  *task = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetTaskItem);
  if (FAILED(result)) {
    return result;
  }
  std::wstring name;
  if (index.vt == VT_BSTR) {
    name = index.bstrVal != nullptr ? std::wstring(index.bstrVal, SysStringLen(index.bstrVal))
                                    : std::wstring();
    const auto found = std::find_if(names_.begin(), names_.end(), [&](const std::wstring& path) {
      return path.substr(path.rfind(L'\\') + 1) == name;
    });
    if (found == names_.end()) {
      return E_INVALIDARG;
    }
    name = *found;
  } else {
    const auto slot = ItemSlot(index, names_.size());
    if (!slot) {
      return E_INVALIDARG;
    }
    name = names_[*slot];
  }
  HandOut(MakeModelObject<RegisteredTaskObject>(shared_model(), std::move(name)), task);
  return result;
}

}  // namespace corvane::standin
