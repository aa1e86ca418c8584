#include "standin/task_scheduler/registered_task_object.h"

#include "standin/task_scheduler/definition_object.h"
#include "standin/task_scheduler/model_property.h"

namespace corvane::standin {
namespace {

// What the service answers for a task that was deleted meanwhile.
const HRESULT kTaskGone = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

}  // namespace

HRESULT RegisteredTaskObject::get_Enabled(VARIANT_BOOL* enabled) {
  if (enabled == nullptr) {
    return E_POINTER;
  }
  const HRESULT result = model().Enter(ModelCall::kGetEnabled);
  if (FAILED(result)) {
    return result;
  }
  const auto definition = model().FindTask(name_);
  if (!definition) {
    return kTaskGone;
  }
  *enabled = definition->settings.enabled;
  return result;
}

HRESULT RegisteredTaskObject::put_Enabled(VARIANT_BOOL enabled) {
  const HRESULT result = model().Enter(ModelCall::kPutEnabled);
  if (FAILED(result)) {
    return result;
  }
  return model().SetTaskEnabled(name_, enabled) ? result : kTaskGone;
}

HRESULT RegisteredTaskObject::get_Definition(ITaskDefinition** definition) {
  if (definition == nullptr) {
    return E_POINTER;
  }
  *definition = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetDefinition);
  if (FAILED(result)) {
    return result;
  }
  const auto stored = model().FindTask(name_);
  if (!stored) {
    return kTaskGone;
  }
  HandOut(MakeModelObject<DefinitionObject>(shared_model(), *stored), definition);
  return result;
}

HRESULT RegisteredTaskObject::get_Name(BSTR* name) {
  return GetText(model(), ModelCall::kGetTaskName, name_.substr(name_.rfind(L'\\') + 1), name);
}

}  // namespace corvane::standin
