#include "standin/task_scheduler/service_object.h"

#include "standin/task_scheduler/definition_object.h"
#include "standin/task_scheduler/folder_object.h"

namespace corvane::standin {
namespace {

const HRESULT kNotConnected = HRESULT_FROM_WIN32(ERROR_ONLY_IF_CONNECTED);

bool NamesLocalComputer(const VARIANT& server) {
  if (server.vt == VT_EMPTY || server.vt == VT_NULL) {
    return true;
  }
  return server.vt == VT_BSTR && SysStringLen(server.bstrVal) == 0;
}

}  // namespace

HRESULT ServiceObject::Connect(VARIANT server, VARIANT, VARIANT, VARIANT) {
  const HRESULT result = model().Enter(ModelCall::kConnect);
  if (FAILED(result)) {
    return result;
  }
  if (!NamesLocalComputer(server)) {
    return HRESULT_FROM_WIN32(ERROR_BAD_NETPATH);
  }
  connected_ = true;
  return result;
}

HRESULT ServiceObject::GetFolder(BSTR path, ITaskFolder** folder) {
  if (folder == nullptr) {
    return E_POINTER;
  }
  *folder = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetFolder);
  if (FAILED(result)) {
    return result;
  }
  if (!connected_) {
    return kNotConnected;
  }
  if (path == nullptr || std::wstring(path, SysStringLen(path)) != L"\\") {
    return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  }
  HandOut(MakeModelObject<FolderObject>(shared_model()), folder);
  return result;
}

HRESULT ServiceObject::NewTask(DWORD flags, ITaskDefinition** definition) {
  if (definition == nullptr) {
    return E_POINTER;
  }
  *definition = nullptr;
  const HRESULT result = model().Enter(ModelCall::kNewTask);
  if (FAILED(result)) {
    return result;
  }
  if (!connected_) {
    return kNotConnected;
  }
  if (flags != 0) {
    return E_INVALIDARG;
  }
  HandOut(MakeModelObject<DefinitionObject>(shared_model(), DefinitionData{}), definition);
  return result;
}

}  // namespace corvane::standin
