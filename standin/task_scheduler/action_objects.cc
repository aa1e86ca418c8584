/*
 * Implements task actions and their collection over plain ActionData. The collection wraps each
 * entry in an ActionObject, hands those objects out for editing, and data() gathers their current
 * contents again. Calls name themselves to the shared model by a ModelCall; where Enter is called
 * directly, its failure is returned before any action is read or changed.
 */
#include "standin/task_scheduler/action_objects.h"

#include "standin/task_scheduler/model_property.h"

namespace corvane::standin {

// Only a request for IExecAction is put to the model and checked against the action's type. Other
// interfaces, and a null `object`, go straight to the base class.
HRESULT ActionObject::QueryInterface(REFIID iid, void** object) {
  if (iid == __uuidof(IExecAction) && object != nullptr) {
    *object = nullptr;
    // The model comes first, so its failure wins over E_NOINTERFACE for an action that is not an
    // exec action.
    const HRESULT result = model().Enter(ModelCall::kQueryExecAction);
    if (FAILED(result)) {
      return result;
    }
    if (data_.type != TASK_ACTION_EXEC) {
      return E_NOINTERFACE;
    }
  }
  return ModelObject::QueryInterface(iid, object);
}

HRESULT ActionObject::get_Type(TASK_ACTION_TYPE* type) {
  return GetValue(model(), ModelCall::kGetActionType, data_.type, type);
}

HRESULT ActionObject::get_Path(BSTR* path) {
  return GetText(model(), ModelCall::kGetPath, data_.path, path);
}

HRESULT ActionObject::put_Path(BSTR path) {
  return PutText(model(), ModelCall::kPutPath, data_.path, path);
}

HRESULT ActionObject::get_Arguments(BSTR* arguments) {
  return GetText(model(), ModelCall::kGetArguments, data_.arguments, arguments);
}

HRESULT ActionObject::put_Arguments(BSTR arguments) {
  return PutText(model(), ModelCall::kPutArguments, data_.arguments, arguments);
}

HRESULT ActionObject::get_WorkingDirectory(BSTR* directory) {
  return GetText(model(), ModelCall::kGetWorkingDirectory, data_.working_directory, directory);
}

HRESULT ActionObject::put_WorkingDirectory(BSTR directory) {
  return PutText(model(), ModelCall::kPutWorkingDirectory, data_.working_directory, directory);
}

ActionCollectionObject::ActionCollectionObject(std::shared_ptr<TaskSchedulerModel> model,
                                               const std::vector<ActionData>& actions)
    : ModelObject(std::move(model)) {
  for (const ActionData& action : actions) {
    // Each object gets its own copy of the data, so later edits do not reach the caller's vector.
    actions_.push_back(MakeModelObject<ActionObject>(shared_model(), action));
  }
}

// Copies the actions in collection order, including edits made through objects handed out earlier.
std::vector<ActionData> ActionCollectionObject::data() const {
  std::vector<ActionData> actions;
  for (const auto& action : actions_) {
    actions.push_back(action->data());
  }
  return actions;
}

HRESULT ActionCollectionObject::get_Count(LONG* count) {
  return GetValue(model(), ModelCall::kGetActionCount, static_cast<LONG>(actions_.size()), count);
}

HRESULT ActionCollectionObject::get_Item(LONG index, IAction** action) {
  if (action == nullptr) {
    return E_POINTER;
  }
  *action = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetActionItem);
  if (FAILED(result)) {
    return result;
  }
  // Indexes start at 1: with two actions, 1 and 2 are valid, while 0 and 3 give E_INVALIDARG.
  const auto slot = ItemSlot(index, actions_.size());
  if (!slot) {
    return E_INVALIDARG;
  }
  HandOut(actions_[*slot], action);
  return result;
}

HRESULT ActionCollectionObject::Create(TASK_ACTION_TYPE type, IAction** action) {
  if (action == nullptr) {
    return E_POINTER;
  }
  *action = nullptr;
  // Entered before the list grows, so a failed call adds no action.
  const HRESULT result = model().Enter(ModelCall::kCreateAction);
  if (FAILED(result)) {
    return result;
  }
  // Only the type is set here; the caller fills in the rest through the returned object.
  ActionData data;
  data.type = type;
  actions_.push_back(MakeModelObject<ActionObject>(shared_model(), data));
  HandOut(actions_.back(), action);
  return result;
}

HRESULT ActionCollectionObject::Clear() {
  const HRESULT result = model().Enter(ModelCall::kClearActions);
  if (SUCCEEDED(result)) {
    // Drops the collection's references only. An action the caller still holds lives on, but no
    // longer shows up in data().
    actions_.clear();
  }
  return result;
}

}  // namespace corvane::standin
