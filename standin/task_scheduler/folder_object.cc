/*
 * Presents the model's flat set of task names as a tree of folders. A caller's path goes through
 * TaskName and InFolder to become a model name, while the listings go the other way and pick names
 * by the folder's prefix. The methods that call Enter do so before they look at flags, paths or
 * definitions, so an injected failure wins over those errors.
 */
#include "standin/task_scheduler/folder_object.h"

#include <set>
#include <string>
#include <vector>

#include "standin/task_scheduler/definition_object.h"
#include "standin/task_scheduler/folder_collection_object.h"
#include "standin/task_scheduler/registered_task_collection_object.h"
#include "standin/task_scheduler/registered_task_object.h"

namespace corvane::standin {
namespace {

// SCHED_E_MISSINGNODE: the definition lacks a required part.
const HRESULT kMissingNode = static_cast<HRESULT>(0x80041319L);

// A task runs at least one action, and an exec action names a program.
bool HasWhatToRun(const DefinitionData& definition) {
  if (definition.actions.empty()) {
    return false;
  }
  // One exec action without a path rejects the whole definition, even beside valid ones. Other
  // action types pass with no check of their content.
  for (const ActionData& action : definition.actions) {
    if (action.type == TASK_ACTION_EXEC && action.path.empty()) {
      return false;
    }
  }
  return true;
}

// A task name relative to the root folder; a leading "\" names the root.
std::wstring TaskName(BSTR path) {
  // SysStringLen reads the length stored in front of the text, so `path` must be a real BSTR and
  // not a plain wide string. Null counts as an empty name.
  std::wstring name = path != nullptr ? std::wstring(path, SysStringLen(path)) : std::wstring();
  // Removes one backslash at most: "\Tidewell\Corvane" becomes "Tidewell\Corvane".
  if (!name.empty() && name.front() == L'\\') {
    name.erase(0, 1);
  }
  return name;
}

// Looks at the variant's type only, so a VT_BSTR holding an empty string does not count as empty.
bool IsEmpty(const VARIANT& value) { return value.vt == VT_EMPTY || value.vt == VT_NULL; }

}  // namespace

// An empty name stays empty instead of becoming "Tidewell\", which lets the callers detect a
// missing name with empty().
std::wstring FolderObject::InFolder(const std::wstring& name) const {
  return path_.empty() || name.empty() ? name : path_ + L"\\" + name;
}

// Does not call Enter, so only a null pointer or a failed allocation can make it fail.
HRESULT FolderObject::get_Path(BSTR* path) {
  if (path == nullptr) {
    return E_POINTER;
  }
  *path = SysAllocString((L"\\" + path_).c_str());
  return *path != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT FolderObject::GetFolders(LONG flags, ITaskFolderCollection** folders) {
  if (folders == nullptr) {
    return E_POINTER;
  }
  *folders = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetFolders);
  if (FAILED(result)) {
    return result;
  }
  if (flags != 0) {
    return E_INVALIDARG;
  }
  // The closing backslash keeps folder "Tidewell" from matching a task in "Tidewell2". For the
  // root the prefix is empty and matches every name.
  const std::wstring prefix = path_.empty() ? std::wstring() : path_ + L"\\";
  std::set<std::wstring> below;
  for (const std::wstring& name : model().TaskNames()) {
    if (name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    // Cuts the name at the first backslash after the prefix. In folder "A" the prefix "A\" has
    // length 2, so "A\B\C" has its end at 3 and yields "A\B", still relative to the root. "A\B"
    // alone has no further backslash: it is a task of this folder and adds nothing. The set merges
    // folders that hold several tasks and sorts them.
    const size_t end = name.find(L'\\', prefix.size());
    if (end != std::wstring::npos) {
      below.insert(name.substr(0, end));
    }
  }
  HandOut(MakeModelObject<FolderCollectionObject>(shared_model(),
                                                  std::vector<std::wstring>(below.begin(), below.end())),
          folders);
  return result;
}

HRESULT FolderObject::GetTask(BSTR path, IRegisteredTask** task) {
  if (task == nullptr) {
    return E_POINTER;
  }
  *task = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetTask);
  if (FAILED(result)) {
    return result;
  }
  std::wstring name = InFolder(TaskName(path));
  if (name.empty() || !model().FindTask(name)) {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  HandOut(MakeModelObject<RegisteredTaskObject>(shared_model(), std::move(name)), task);
  return result;
}

HRESULT FolderObject::GetTasks(LONG, IRegisteredTaskCollection** tasks) {
  if (tasks == nullptr) {
    return E_POINTER;
  }
  *tasks = nullptr;
  const HRESULT result = model().Enter(ModelCall::kGetTasks);
  if (FAILED(result)) {
    return result;
  }
  const std::wstring prefix = path_.empty() ? std::wstring() : path_ + L"\\";
  std::vector<std::wstring> here;
  for (const std::wstring& name : model().TaskNames()) {
    // Keeps tasks directly in this folder: for "A" that includes "A\B" but not "A\B\C".
    if (name.compare(0, prefix.size(), prefix) == 0 && name.find(L'\\', prefix.size()) == std::wstring::npos) {
      here.push_back(name);
    }
  }
  HandOut(MakeModelObject<RegisteredTaskCollectionObject>(shared_model(), std::move(here)), tasks);
  return result;
}

HRESULT FolderObject::DeleteTask(BSTR name, LONG flags) {
  const HRESULT result = model().Enter(ModelCall::kDeleteTask);
  if (FAILED(result)) {
    return result;
  }
  if (flags != 0) {
    return E_INVALIDARG;
  }
  const std::wstring task = InFolder(TaskName(name));
  // The model's answer to the delete itself tells whether the task existed.
  if (task.empty() || !model().DeleteTask(task)) {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  return result;
}

HRESULT FolderObject::RegisterTaskDefinition(BSTR path, ITaskDefinition* definition, LONG flags,
                                             VARIANT user, VARIANT password,
                                             TASK_LOGON_TYPE logon_type, VARIANT sddl,
                                             IRegisteredTask** task) {
  // Unlike in the other methods, a null `task` is allowed here and means that the caller does not
  // want the registered task back.
  if (task != nullptr) {
    *task = nullptr;
  }
  const HRESULT result = model().Enter(ModelCall::kRegisterTaskDefinition);
  if (FAILED(result)) {
    return result;
  }
  // Only definitions this service made can be registered with it.
  const auto* built = dynamic_cast<DefinitionObject*>(definition);
  const std::wstring name = InFolder(TaskName(path));
  // The cast gives null both for a null definition and for an object of another class, so both end
  // here.
  if (built == nullptr || name.empty()) {
    return E_INVALIDARG;
  }
  // A service account takes no password.
  if (logon_type == TASK_LOGON_SERVICE_ACCOUNT && !IsEmpty(password)) {
    return E_INVALIDARG;
  }
  // For user, password and sddl only the variant type is recorded; their values, the password
  // included, do not enter the registration.
  Registration registration;
  registration.path = name;
  registration.flags = flags;
  registration.user_type = user.vt;
  registration.password_type = password.vt;
  registration.logon_type = logon_type;
  registration.sddl_type = sddl.vt;
  registration.definition = built->data();
  // Comes before the flags are examined, so a validate-only call reports a missing action too.
  if (!HasWhatToRun(registration.definition)) {
    return kMissingNode;
  }
  const bool exists = model().FindTask(name).has_value();
  // Validation ends here with nothing stored and `task` still null, whether or not the name is
  // taken.
  if ((flags & TASK_VALIDATE_ONLY) != 0) {
    return result;
  }
  // TASK_CREATE alone fails on an existing task and TASK_UPDATE alone on a missing one.
  // TASK_CREATE_OR_UPDATE has both bits and passes both tests.
  if (exists && (flags & TASK_UPDATE) == 0) {
    return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
  }
  if (!exists && (flags & TASK_CREATE) == 0) {
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  model().Register(registration);
  if (task != nullptr) {
    HandOut(MakeModelObject<RegisteredTaskObject>(shared_model(), name), task);
  }
  return result;
}

}  // namespace corvane::standin
