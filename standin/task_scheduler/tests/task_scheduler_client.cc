#include "standin/task_scheduler/tests/task_scheduler_client.h"

#include <oleauto.h>

namespace corvane::standin {
namespace {

using Microsoft::WRL::ComPtr;

// A COM string for one call.
class Text {
 public:
  explicit Text(const std::wstring& text) : value_(SysAllocString(text.c_str())) {}
  ~Text() { SysFreeString(value_); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  operator BSTR() const { return value_; }

 private:
  BSTR value_;
};

VARIANT Empty() {
  VARIANT empty;
  VariantInit(&empty);
  return empty;
}

ComPtr<IRegisteredTask> GetTask(ITaskFolder* folder, const std::wstring& name) {
  ComPtr<IRegisteredTask> task;
  if (folder == nullptr || FAILED(folder->GetTask(Text(name), &task))) {
    return nullptr;
  }
  return task;
}

}  // namespace

ComPtr<ITaskFolder> OpenRootFolder() {
  ComPtr<ITaskService> service;
  ComPtr<ITaskFolder> folder;
  if (FAILED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                              &service)) ||
      FAILED(service->Connect(Empty(), Empty(), Empty(), Empty())) ||
      FAILED(service->GetFolder(Text(L"\\"), &folder))) {
    return nullptr;
  }
  return folder;
}

HRESULT RegisterTrayTask(ITaskFolder* folder, const std::wstring& name, const std::wstring& path) {
  ComPtr<ITaskService> service;
  ComPtr<ITaskDefinition> definition;
  ComPtr<IPrincipal> principal;
  ComPtr<ITriggerCollection> triggers;
  ComPtr<ITrigger> trigger;
  ComPtr<IActionCollection> actions;
  ComPtr<IAction> action;
  ComPtr<IExecAction> exec;
  ComPtr<IRegisteredTask> registered;
  HRESULT result = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_ITaskService, &service);
  if (FAILED(result) || FAILED(result = service->Connect(Empty(), Empty(), Empty(), Empty())) ||
      FAILED(result = service->NewTask(0, &definition)) ||
      FAILED(result = definition->get_Principal(&principal)) ||
      FAILED(result = principal->put_RunLevel(TASK_RUNLEVEL_HIGHEST)) ||
      FAILED(result = principal->put_GroupId(Text(L"S-1-5-32-545"))) ||
      FAILED(result = principal->put_LogonType(TASK_LOGON_GROUP)) ||
      FAILED(result = definition->get_Triggers(&triggers)) ||
      FAILED(result = triggers->Create(TASK_TRIGGER_LOGON, &trigger)) ||
      FAILED(result = definition->get_Actions(&actions)) ||
      FAILED(result = actions->Create(TASK_ACTION_EXEC, &action)) ||
      FAILED(result = action.As(&exec)) || FAILED(result = exec->put_Path(Text(path))) ||
      FAILED(result = exec->put_Arguments(Text(L"--tray")))) {
    return result;
  }
  return folder->RegisterTaskDefinition(Text(name), definition.Get(), TASK_CREATE_OR_UPDATE,
                                        Empty(), Empty(), TASK_LOGON_SERVICE_ACCOUNT, Empty(),
                                        &registered);
}

bool IsEnabled(ITaskFolder* folder, const std::wstring& name) {
  const ComPtr<IRegisteredTask> task = GetTask(folder, name);
  VARIANT_BOOL enabled = VARIANT_FALSE;
  return task != nullptr && SUCCEEDED(task->get_Enabled(&enabled)) && enabled == VARIANT_TRUE;
}

HRESULT SetEnabled(ITaskFolder* folder, const std::wstring& name, bool enabled) {
  const ComPtr<IRegisteredTask> task = GetTask(folder, name);
  if (task == nullptr) {
    return E_FAIL;
  }
  return task->put_Enabled(enabled ? VARIANT_TRUE : VARIANT_FALSE);
}

std::wstring ReadExecPath(ITaskFolder* folder, const std::wstring& name) {
  const ComPtr<IRegisteredTask> task = GetTask(folder, name);
  ComPtr<ITaskDefinition> definition;
  ComPtr<IActionCollection> actions;
  ComPtr<IAction> action;
  ComPtr<IExecAction> exec;
  LONG count = 0;
  BSTR path = nullptr;
  if (task == nullptr || FAILED(task->get_Definition(&definition)) ||
      FAILED(definition->get_Actions(&actions)) || FAILED(actions->get_Count(&count)) ||
      count != 1 || FAILED(actions->get_Item(1, &action)) || FAILED(action.As(&exec)) ||
      FAILED(exec->get_Path(&path))) {
    return L"(unreadable)";
  }
  std::wstring read = path != nullptr ? path : L"";
  SysFreeString(path);
  return read;
}

}  // namespace corvane::standin
