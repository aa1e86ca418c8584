#include "standin/task_scheduler/server/task_scheduler_server.h"

#include <windows.h>
#include <objbase.h>
#include <taskschd.h>
#include <wrl/client.h>

#include <atomic>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>

#include "standin/task_scheduler/task_scheduler_model.h"

namespace corvane::standin {
namespace {

std::wstring ReadVariable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    return {};
  }
  std::wstring value(size, L'\0');
  const DWORD written = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(written < size ? written : 0);
  return value;
}

// The call points named in the environment fail from the start.
void InjectNamedFailures(TaskSchedulerModel& model) {
  const std::wstring names = ReadVariable(kFailuresVariable);
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find(L',', start);
    if (end == std::wstring::npos) {
      end = names.size();
    }
    // The enumerators are plain ASCII.
    std::string name;
    for (size_t i = start; i < end; ++i) {
      name += static_cast<char>(names[i] < 0x80 ? names[i] : L'?');
    }
    if (const std::optional<ModelCall> call = ModelCallFromName(name)) {
      model.Inject(*call, E_ACCESSDENIED);
    }
    start = end + 1;
  }
}

// A Task Scheduler that is slow to answer, for tests of what waits on it:
// each new service then takes this long to make.
void WaitOutServiceDelay() {
  wchar_t text[16] = {};
  const DWORD length = GetEnvironmentVariableW(kServiceDelayVariable, text, 16);
  if (length == 0 || length >= 16) {
    return;
  }
  const unsigned long delay = wcstoul(text, nullptr, 10);
  if (delay > 0) {
    Sleep(delay);
  }
}

// One model per process, made at the first request, so every service of the
// process sees the same tasks.
const std::shared_ptr<TaskSchedulerModel>& ServerModel() {
  static const std::shared_ptr<TaskSchedulerModel> model = [] {
    auto created = TaskSchedulerModel::Create(ReadVariable(kTaskStoreVariable));
    InjectNamedFailures(*created);
    return created;
  }();
  return model;
}

std::atomic<long> server_locks{0};

// Lives as long as the DLL; its reference count is only nominal.
class ServiceClassFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    if (outer != nullptr) {
      return CLASS_E_NOAGGREGATION;
    }
    WaitOutServiceDelay();
    Microsoft::WRL::ComPtr<ITaskService> service;
    const HRESULT created = ServerModel()->CreateService(&service);
    if (FAILED(created)) {
      return created;
    }
    return service->QueryInterface(iid, object);
  }

  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    server_locks.fetch_add(lock ? 1 : -1);
    return S_OK;
  }
};

ServiceClassFactory service_class_factory;

}  // namespace
}  // namespace corvane::standin

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (clsid != CLSID_TaskScheduler) {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  // This library carries its own static MinGW runtime, which keeps a
  // thread-local storage slot and some memory every time it is freed; COM
  // frees it with the last apartment that used it, once per short worker.
  // Once loaded, it stays, as the system's own Task Scheduler library does.
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&DllGetClassObject), &self);
  return corvane::standin::service_class_factory.QueryInterface(iid, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  const bool idle = corvane::standin::server_locks.load() == 0 &&
                    corvane::standin::ServerModel()->LiveReferences() == 0;
  return idle ? S_OK : S_FALSE;
}
