// What every object of the model shares: reference counting that the model
// tallies, QueryInterface over the interfaces it lists, and no scripting
// (IDispatch answers E_NOTIMPL). Like the objects a caller gets from the
// real service, each is meant for the thread that obtained it; only the
// model behind them is shared and locked.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_MODEL_OBJECT_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_MODEL_OBJECT_H_

#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <memory>
#include <utility>

#include "standin/task_scheduler/task_scheduler_model.h"

namespace corvane::standin {

// `Interface` is the most derived interface the object implements; `Bases`
// are the interfaces between it and IDispatch that QueryInterface also
// answers for.
template <class Interface, class... Bases>
class ModelObject : public Interface {
 public:
  ModelObject(const ModelObject&) = delete;
  ModelObject& operator=(const ModelObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(Interface) ||
        ((iid == __uuidof(Bases)) || ...)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  ULONG STDMETHODCALLTYPE AddRef() override {
    model_->AddReference();
    return references_.fetch_add(1) + 1;
  }

  ULONG STDMETHODCALLTYPE Release() override {
    model_->ReleaseReference();
    const ULONG left = references_.fetch_sub(1) - 1;
    if (left == 0) {
      // The one place a model object ends: its last reference is gone.
      delete this;
    }
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  // Starts without references: the creator's ComPtr takes the first one.
  explicit ModelObject(std::shared_ptr<TaskSchedulerModel> model) : model_(std::move(model)) {}
  virtual ~ModelObject() = default;

  TaskSchedulerModel& model() const { return *model_; }
  const std::shared_ptr<TaskSchedulerModel>& shared_model() const { return model_; }

 private:
  std::shared_ptr<TaskSchedulerModel> model_;
  std::atomic<ULONG> references_{0};
};

// Creates a model object; the ComPtr holds its first reference. (Built from
// the raw pointer, which every ComPtr counts, rather than with Attach, which
// MinGW-w64's ComPtr counts and Microsoft's does not.)
template <class Object, class... Arguments>
Microsoft::WRL::ComPtr<Object> MakeModelObject(Arguments&&... arguments) {
  return Microsoft::WRL::ComPtr<Object>(new Object(std::forward<Arguments>(arguments)...));
}

// Hands `object` out through an out-parameter, with a reference of its own.
template <class Interface, class Object>
HRESULT HandOut(const Microsoft::WRL::ComPtr<Object>& object, Interface** out) {
  if (out == nullptr) {
    return E_POINTER;
  }
  Microsoft::WRL::ComPtr<Interface> handed = object;
  *out = handed.Detach();
  return S_OK;
}

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_MODEL_OBJECT_H_
