// Triggers and the definition's trigger collection. Logon triggers answer
// for ILogonTrigger and time triggers for ITimeTrigger; triggers of other
// types answer for ITrigger alone.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_TRIGGER_OBJECTS_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_TRIGGER_OBJECTS_H_

#include <memory>
#include <vector>

#include "platform/windows_sdk/logon_trigger.h"
#include "standin/task_scheduler/model_object.h"

namespace corvane::standin {

// A trigger as its collection holds it: the COM object and its values.
struct TriggerEntry {
  Microsoft::WRL::ComPtr<ITrigger> object;
  const TriggerData* data = nullptr;  // Lives as long as `object`.
};

TriggerEntry MakeTrigger(const std::shared_ptr<TaskSchedulerModel>& model, const TriggerData& data);

class TriggerCollectionObject final : public ModelObject<ITriggerCollection> {
 public:
  TriggerCollectionObject(std::shared_ptr<TaskSchedulerModel> model,
                          const std::vector<TriggerData>& triggers);

  std::vector<TriggerData> data() const;

  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override;
  // 1-based, as documented.
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, ITrigger** trigger) override;
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Create(TASK_TRIGGER_TYPE2 type, ITrigger** trigger) override;
  HRESULT STDMETHODCALLTYPE Remove(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clear() override;

 private:
  std::vector<TriggerEntry> triggers_;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_TRIGGER_OBJECTS_H_
