/*
 * Turns a DefinitionData into live COM objects and back. The constructor gives each of the four
 * parts to a child object, the getters hand out those same children through GetChild, and data()
 * collects the parts from them again. A change made through a child is therefore in the next
 * data() without any step to commit it.
 */
#include "standin/task_scheduler/definition_object.h"

namespace corvane::standin {
namespace {

// A get of a child object: the injected failure, or the child and the
// call's result.
template <class Interface, class Object>
HRESULT GetChild(TaskSchedulerModel& model, ModelCall call,
                 const Microsoft::WRL::ComPtr<Object>& child, Interface** out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  *out = nullptr;
  // A null out pointer has already returned, so such a call never reaches the model's Enter.
  const HRESULT result = model.Enter(call);
  if (FAILED(result)) {
    return result;
  }
  // HandOut's own result can be dropped: it fails only for a null out pointer, which was ruled out
  // above.
  HandOut(child, out);
  return result;
}

}  // namespace

// The base is initialised first and takes over `model`, so the children must use shared_model();
// the parameter is empty by then.
DefinitionObject::DefinitionObject(std::shared_ptr<TaskSchedulerModel> model,
                                   const DefinitionData& data)
    : ModelObject(std::move(model)),
      principal_(MakeModelObject<PrincipalObject>(shared_model(), data.principal)),
      triggers_(MakeModelObject<TriggerCollectionObject>(shared_model(), data.triggers)),
      actions_(MakeModelObject<ActionCollectionObject>(shared_model(), data.actions)),
      settings_(MakeModelObject<SettingsObject>(shared_model(), data.settings)) {}

DefinitionData DefinitionObject::data() const {
  DefinitionData data;
  data.principal = principal_->data();
  data.triggers = triggers_->data();
  data.actions = actions_->data();
  data.settings = settings_->data();
  return data;
}

HRESULT DefinitionObject::get_Principal(IPrincipal** principal) {
  return GetChild(model(), ModelCall::kGetPrincipal, principal_, principal);
}

HRESULT DefinitionObject::get_Triggers(ITriggerCollection** triggers) {
  return GetChild(model(), ModelCall::kGetTriggers, triggers_, triggers);
}

HRESULT DefinitionObject::get_Actions(IActionCollection** actions) {
  return GetChild(model(), ModelCall::kGetActions, actions_, actions);
}

HRESULT DefinitionObject::get_Settings(ITaskSettings** settings) {
  return GetChild(model(), ModelCall::kGetSettings, settings_, settings);
}

}  // namespace corvane::standin
