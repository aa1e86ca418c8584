// ITaskDefinition: a definition being built or corrected, with its
// principal, triggers, actions and settings as objects of their own. What
// callers change through those objects is what registration stores.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_DEFINITION_OBJECT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_DEFINITION_OBJECT_H_

#include <memory>

#include "standin/task_scheduler/action_objects.h"
#include "standin/task_scheduler/model_object.h"
#include "standin/task_scheduler/principal_object.h"
#include "standin/task_scheduler/settings_object.h"
#include "standin/task_scheduler/trigger_objects.h"

namespace corvane::standin {

// The children are counted separately from the definition. One that a caller still holds after
// releasing the definition stays alive through the reference HandOut gave it, but its changes then
// no longer reach any data() call.
class DefinitionObject final : public ModelObject<ITaskDefinition> {
 public:
  DefinitionObject(std::shared_ptr<TaskSchedulerModel> model, const DefinitionData& data);

  // The definition as it stands now.
  DefinitionData data() const;

  // Repeated gets return the same child, not a copy, so two callers holding the principal see each
  // other's changes.
  HRESULT STDMETHODCALLTYPE get_Principal(IPrincipal** principal) override;
  HRESULT STDMETHODCALLTYPE get_Triggers(ITriggerCollection** triggers) override;
  HRESULT STDMETHODCALLTYPE get_Actions(IActionCollection** actions) override;
  HRESULT STDMETHODCALLTYPE get_Settings(ITaskSettings** settings) override;

  // The methods that answer E_NOTIMPL do not call Enter, so they are no call points of the model.
  // They also leave their out-parameters untouched, so a caller must not read those after the
  // failure.
  HRESULT STDMETHODCALLTYPE get_RegistrationInfo(IRegistrationInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_RegistrationInfo(IRegistrationInfo*) override { return E_NOTIMPL; }
  // As the whole-part setters are refused, a part can be changed only through its child object,
  // never swapped for another one.
  HRESULT STDMETHODCALLTYPE put_Triggers(ITriggerCollection*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Settings(ITaskSettings*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Data(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Data(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Principal(IPrincipal*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Actions(IActionCollection*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_XmlText(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_XmlText(BSTR) override { return E_NOTIMPL; }

 private:
  // Set once in the constructor and not reassigned by this class. data() dereferences all four
  // without a null check, so each must hold an object for as long as the definition lives.
  Microsoft::WRL::ComPtr<PrincipalObject> principal_;
  Microsoft::WRL::ComPtr<TriggerCollectionObject> triggers_;
  Microsoft::WRL::ComPtr<ActionCollectionObject> actions_;
  Microsoft::WRL::ComPtr<SettingsObject> settings_;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_DEFINITION_OBJECT_H_
