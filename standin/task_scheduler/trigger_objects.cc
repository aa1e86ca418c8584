#include "standin/task_scheduler/trigger_objects.h"

#include "standin/task_scheduler/model_property.h"

namespace corvane::standin {
namespace {

using Microsoft::WRL::ComPtr;

// The ITrigger part every trigger shares.
template <class Interface>
class TriggerObject : public ModelObject<Interface, ITrigger> {
 public:
  TriggerObject(std::shared_ptr<TaskSchedulerModel> model, const TriggerData& data)
      : ModelObject<Interface, ITrigger>(std::move(model)), data_(data) {}

  const TriggerData& data() const { return data_; }

  HRESULT STDMETHODCALLTYPE get_Type(TASK_TRIGGER_TYPE2* type) override {
    return GetValue(this->model(), ModelCall::kGetTriggerType, data_.type, type);
  }
  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* enabled) override {
    return GetValue(this->model(), ModelCall::kGetTriggerEnabled, data_.enabled, enabled);
  }
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) override {
    return PutValue(this->model(), ModelCall::kPutTriggerEnabled, data_.enabled, enabled);
  }
  HRESULT STDMETHODCALLTYPE get_ExecutionTimeLimit(BSTR* limit) override {
    return GetText(this->model(), ModelCall::kGetTriggerTimeLimit, data_.execution_time_limit,
                   limit);
  }
  HRESULT STDMETHODCALLTYPE put_ExecutionTimeLimit(BSTR limit) override {
    return PutText(this->model(), ModelCall::kPutTriggerTimeLimit, data_.execution_time_limit,
                   limit);
  }
  HRESULT STDMETHODCALLTYPE get_StartBoundary(BSTR* start) override {
    return GetText(this->model(), ModelCall::kGetStartBoundary, data_.start_boundary, start);
  }
  HRESULT STDMETHODCALLTYPE put_StartBoundary(BSTR start) override {
    return PutText(this->model(), ModelCall::kPutStartBoundary, data_.start_boundary, start);
  }
  HRESULT STDMETHODCALLTYPE get_EndBoundary(BSTR* end) override {
    return GetText(this->model(), ModelCall::kGetEndBoundary, data_.end_boundary, end);
  }
  HRESULT STDMETHODCALLTYPE put_EndBoundary(BSTR end) override {
    return PutText(this->model(), ModelCall::kPutEndBoundary, data_.end_boundary, end);
  }

  // Not used by the auto-start component.
  HRESULT STDMETHODCALLTYPE get_Id(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Id(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Repetition(IRepetitionPattern**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Repetition(IRepetitionPattern*) override { return E_NOTIMPL; }

 protected:
  TriggerData data_;
};

class LogonTriggerObject final : public TriggerObject<ILogonTrigger> {
 public:
  using TriggerObject::TriggerObject;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == __uuidof(ILogonTrigger) && object != nullptr) {
      *object = nullptr;
      const HRESULT result = model().Enter(ModelCall::kQueryLogonTrigger);
      if (FAILED(result)) {
        return result;
      }
    }
    return TriggerObject::QueryInterface(iid, object);
  }

  HRESULT STDMETHODCALLTYPE get_Delay(BSTR* delay) override {
    return GetText(model(), ModelCall::kGetDelay, data_.delay, delay);
  }
  HRESULT STDMETHODCALLTYPE put_Delay(BSTR delay) override {
    return PutText(model(), ModelCall::kPutDelay, data_.delay, delay);
  }
  HRESULT STDMETHODCALLTYPE get_UserId(BSTR* user) override {
    return GetText(model(), ModelCall::kGetTriggerUserId, data_.user_id, user);
  }
  HRESULT STDMETHODCALLTYPE put_UserId(BSTR user) override {
    return PutText(model(), ModelCall::kPutTriggerUserId, data_.user_id, user);
  }
};

class TimeTriggerObject final : public TriggerObject<ITimeTrigger> {
 public:
  using TriggerObject::TriggerObject;

  HRESULT STDMETHODCALLTYPE get_RandomDelay(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_RandomDelay(BSTR) override { return E_NOTIMPL; }
};

// Boot, idle, event and the like: only their ITrigger part is modelled.
class OtherTriggerObject final : public TriggerObject<ITrigger> {
 public:
  using TriggerObject::TriggerObject;
};

template <class Object>
TriggerEntry MakeEntry(const std::shared_ptr<TaskSchedulerModel>& model, const TriggerData& data) {
  ComPtr<Object> object = MakeModelObject<Object>(model, data);
  TriggerEntry entry;
  entry.data = &object->data();
  entry.object = object;
  return entry;
}

}  // namespace

TriggerEntry MakeTrigger(const std::shared_ptr<TaskSchedulerModel>& model,
                         const TriggerData& data) {
  switch (data.type) {
    case TASK_TRIGGER_LOGON:
      return MakeEntry<LogonTriggerObject>(model, data);
    case TASK_TRIGGER_TIME:
      return MakeEntry<TimeTriggerObject>(model, data);
    default:
      return MakeEntry<OtherTriggerObject>(model, data);
  }
}

TriggerCollectionObject::TriggerCollectionObject(std::shared_ptr<TaskSchedulerModel> model,
                                                 const std::vector<TriggerData>& triggers)
    : ModelObject(std::move(model)) {
  for (const TriggerData& trigger : triggers) {
    triggers_.push_back(MakeTrigger(shared_model(), trigger));
  }
}

std::vector<TriggerData> TriggerCollectionObject::data() const {
  std::vector<TriggerData> triggers;
  for (const TriggerEntry& trigger : triggers_) {
    triggers.push_back(*trigger.data);
  }
  return triggers;
}

HRESULT TriggerCollectionObject::get_Count(LONG* count) {
  return GetValue(model(), ModelCall::kGetTriggerCount, static_cast<LONG>(triggers_.size()), count);
}

HRESULT TriggerCollectionObject::get_Item(LONG index, ITrigger** trigger) {
  if (trigger == nullptr) {
    return E_POINTER;
  }
  *trigger = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetTriggerItem);
  if (FAILED(result)) {
    return result;
  }
  const auto slot = ItemSlot(index, triggers_.size());
  if (!slot) {
    return E_INVALIDARG;
  }
  HandOut(triggers_[*slot].object, trigger);
  return result;
}

HRESULT TriggerCollectionObject::Create(TASK_TRIGGER_TYPE2 type, ITrigger** trigger) {
  if (trigger == nullptr) {
    return E_POINTER;
  }
  *trigger = nullptr;
  const HRESULT result = model().Enter(ModelCall::kCreateTrigger);
  if (FAILED(result)) {
    return result;
  }
  // A new trigger has every property at its default and only its type set.
  TriggerData data;
  data.type = type;
  triggers_.push_back(MakeTrigger(shared_model(), data));
  HandOut(triggers_.back().object, trigger);
  return result;
}

HRESULT TriggerCollectionObject::Clear() {
  const HRESULT result = model().Enter(ModelCall::kClearTriggers);
  if (SUCCEEDED(result)) {
    triggers_.clear();
  }
  return result;
}

}  // namespace corvane::standin
