#include "installer/logon_task_removal.h"

#include <windows.h>
#include <taskschd.h>
#include <wrl/client.h>

#include <cwchar>
#include <optional>

#include "autostart/root_folder_connection.h"
#include "base/com_string.h"
#include "installer/program_path.h"

namespace corvane {
namespace {

using Microsoft::WRL::ComPtr;

// The log keeps the code: unlike the host's replies, it is read by whoever
// has to find out why a task stayed.
std::wstring Code(HRESULT result) {
  wchar_t text[16] = {};
  std::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(result));
  return text;
}

std::wstring Quoted(const std::wstring& name) { return L"\"" + name + L"\""; }

const wchar_t* WhatFailed(RootFolderOutcome outcome) {
  switch (outcome) {
    case RootFolderOutcome::kServiceNotCreated:
      return L"the task service could not be created";
    case RootFolderOutcome::kNotConnected:
      return L"the Task Scheduler could not be connected to";
    case RootFolderOutcome::kFolderNotOpened:
    case RootFolderOutcome::kOpened:
      break;
  }
  return L"its root task folder could not be opened";
}

// Whether one of the definition's exec actions starts `program`; a failure
// to read what decides it is the result's error.
struct ActionsVerdict {
  bool starts_program = false;
  HRESULT failure = S_OK;
};

ActionsVerdict ReadActions(IRegisteredTask* task, const std::wstring& program) {
  ActionsVerdict verdict;
  ComPtr<ITaskDefinition> definition;
  ComPtr<IActionCollection> actions;
  LONG count = 0;
  HRESULT result = task->get_Definition(&definition);
  if (SUCCEEDED(result)) {
    result = definition->get_Actions(&actions);
  }
  if (SUCCEEDED(result)) {
    result = actions->get_Count(&count);
  }
  if (FAILED(result)) {
    verdict.failure = result;
    return verdict;
  }
  for (LONG index = 1; index <= count; ++index) {
    ComPtr<IAction> action;
    TASK_ACTION_TYPE type = TASK_ACTION_EXEC;
    result = actions->get_Item(index, &action);
    if (SUCCEEDED(result)) {
      result = action->get_Type(&type);
    }
    if (SUCCEEDED(result) && type != TASK_ACTION_EXEC) {
      continue;
    }
    ComPtr<IExecAction> exec;
    if (SUCCEEDED(result)) {
      result = action.As(&exec);
    }
    std::optional<std::wstring> path;
    if (SUCCEEDED(result)) {
      path = ReadComString([&](BSTR* out) { return exec->get_Path(out); });
      result = path ? S_OK : E_FAIL;
    }
    if (FAILED(result)) {
      // Another action may still decide it.
      verdict.failure = result;
      continue;
    }
    if (NamesProgram(*path, program)) {
      verdict.starts_program = true;
      verdict.failure = S_OK;
      return verdict;
    }
  }
  return verdict;
}

// The names of the folder's tasks that start `program`, as far as they
// could be read.
std::vector<std::wstring> FindTasksStartingProgram(ITaskFolder* folder,
                                                   const std::wstring& program,
                                                   const InstallerLog& log) {
  std::vector<std::wstring> found;
  ComPtr<IRegisteredTaskCollection> tasks;
  LONG count = 0;
  HRESULT result = folder->GetTasks(TASK_ENUM_HIDDEN, &tasks);
  if (SUCCEEDED(result)) {
    result = tasks->get_Count(&count);
  }
  if (FAILED(result)) {
    log(L"Could not list the tasks of the root task folder (" + Code(result) +
        L"); no logon task was removed.");
    return found;
  }
  for (LONG index = 1; index <= count; ++index) {
    VARIANT position;
    VariantInit(&position);
    position.vt = VT_I4;
    position.lVal = index;
    ComPtr<IRegisteredTask> task;
    std::optional<std::wstring> name;
    result = tasks->get_Item(position, &task);
    if (SUCCEEDED(result)) {
      name = ReadComString([&](BSTR* out) { return task->get_Name(out); });
      result = name ? S_OK : E_FAIL;
    }
    if (FAILED(result)) {
      log(L"Could not read task " + std::to_wstring(index) + L" of the root task folder (" +
          Code(result) + L"); it was left in place.");
      continue;
    }
    const ActionsVerdict verdict = ReadActions(task.Get(), program);
    if (verdict.starts_program) {
      found.push_back(*name);
    } else if (FAILED(verdict.failure)) {
      log(L"Could not read the actions of the task " + Quoted(*name) + L" (" +
          Code(verdict.failure) + L"); it was left in place.");
    }
  }
  return found;
}

}  // namespace

LogonTaskRemoval RemoveTasksStartingProgram(const std::wstring& program, const InstallerLog& log) {
  LogonTaskRemoval removal;
  const RootFolderConnection connection = OpenRootFolder();
  if (!connection.opened()) {
    log(std::wstring(L"Could not reach the Task Scheduler: ") + WhatFailed(connection.outcome) +
        L"; no logon task was removed.");
    return removal;
  }
  // Found first and deleted afterwards, so that no deletion moves the
  // positions of the tasks still to be read.
  for (const std::wstring& name : FindTasksStartingProgram(connection.folder.Get(), program, log)) {
    const HRESULT deleted =
        CallWithComString(name, [&](BSTR task) { return connection.folder->DeleteTask(task, 0); });
    if (SUCCEEDED(deleted)) {
      removal.removed.push_back(name);
      log(L"Removed the logon task " + Quoted(name) + L", which started " + program + L".");
    } else {
      removal.left.push_back(name);
      log(L"Could not remove the logon task " + Quoted(name) + L" (" + Code(deleted) +
          L"); it still starts " + program + L". The uninstall goes on.");
    }
  }
  return removal;
}

}  // namespace corvane
