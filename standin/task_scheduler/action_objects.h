// Actions and the definition's action collection. Only exec actions answer
// for IExecAction; actions of other types answer for IAction alone.
#ifndef CORVANE_STANDIN_TASK_SCHEDULER_ACTION_OBJECTS_H_
#define CORVANE_STANDIN_TASK_SCHEDULER_ACTION_OBJECTS_H_

#include <memory>
#include <vector>

#include "standin/task_scheduler/model_object.h"

namespace corvane::standin {

// One action, with its own copy of the data. The class has the exec methods whatever the action's
// type, so QueryInterface is what keeps IExecAction from callers of other types.
class ActionObject final : public ModelObject<IExecAction, IAction> {
 public:
  ActionObject(std::shared_ptr<TaskSchedulerModel> model, const ActionData& data)
      : ModelObject(std::move(model)), data_(data) {}

  // The reference is good only while this object lives, and it shows later put calls; copy it to
  // keep a snapshot.
  const ActionData& data() const { return data_; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

  HRESULT STDMETHODCALLTYPE get_Type(TASK_ACTION_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE get_Path(BSTR* path) override;
  HRESULT STDMETHODCALLTYPE put_Path(BSTR path) override;
  HRESULT STDMETHODCALLTYPE get_Arguments(BSTR* arguments) override;
  HRESULT STDMETHODCALLTYPE put_Arguments(BSTR arguments) override;
  HRESULT STDMETHODCALLTYPE get_WorkingDirectory(BSTR* directory) override;
  HRESULT STDMETHODCALLTYPE put_WorkingDirectory(BSTR directory) override;

  // The Id calls fail without entering the model and leave the out pointer unwritten.
  HRESULT STDMETHODCALLTYPE get_Id(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Id(BSTR) override { return E_NOTIMPL; }

 private:
  ActionData data_;
};

// The ordered actions of one definition. It works on copies, so changes get back to a definition
// only by way of data().
class ActionCollectionObject final : public ModelObject<IActionCollection> {
 public:
  ActionCollectionObject(std::shared_ptr<TaskSchedulerModel> model,
                         const std::vector<ActionData>& actions);

  // Returned by value, so the result stays as it is when the actions change later.
  std::vector<ActionData> data() const;

  HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override;
  // 1-based, as documented.
  HRESULT STDMETHODCALLTYPE get_Item(LONG index, IAction** action) override;
  // Appends the new action at the end, so its index equals the new count.
  HRESULT STDMETHODCALLTYPE Create(TASK_ACTION_TYPE type, IAction** action) override;
  HRESULT STDMETHODCALLTYPE Clear() override;

  // The members from here to put_Context are fixed failures: they change nothing, and the model is
  // not told of them.
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_XmlText(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_XmlText(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Remove(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Context(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Context(BSTR) override { return E_NOTIMPL; }

 private:
  // Holds one reference to each action, shared with callers that got the same object from get_Item
  // or Create.
  std::vector<Microsoft::WRL::ComPtr<ActionObject>> actions_;
};

}  // namespace corvane::standin

#endif  // CORVANE_STANDIN_TASK_SCHEDULER_ACTION_OBJECTS_H_
