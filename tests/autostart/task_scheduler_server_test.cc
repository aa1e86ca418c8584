// The Task Scheduler model as the registered in-process server for
// CLSID_TaskScheduler: what the auto-start component does through plain
// CoCreateInstance lands in the store folder, where another process can
// read it.
#include <gtest/gtest.h>

#include <objbase.h>
#include <taskschd.h>
#include <wrl/client.h>

#include <filesystem>
#include <string>

#include "autostart/auto_start_task.h"
#include "base/com_apartment_scope.h"
#include "base/com_string.h"
#include "standin/task_scheduler/server/task_scheduler_server.h"
#include "standin/task_scheduler/task_store_file.h"
#include "tests/autostart/recording_method_result.h"
#include "tests/autostart/registered_server.h"

namespace corvane::testing {
namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kTaskName[] = L"Corvane Tray";
constexpr wchar_t kAppPath[] = L"C:\\Program Files\\Corvane\\corvane.exe";

std::wstring ReadExecPath(const std::wstring& task_name) {
  ComPtr<ITaskService> service;
  ComPtr<ITaskFolder> folder;
  ComPtr<IRegisteredTask> task;
  ComPtr<ITaskDefinition> definition;
  ComPtr<IActionCollection> actions;
  ComPtr<IAction> action;
  ComPtr<IExecAction> exec;
  ComString root(L"\\");
  ComString name(task_name);
  ComString path;
  LONG count = 0;
  if (FAILED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                              &service)) ||
      FAILED(service->Connect(EmptyVariant(), EmptyVariant(), EmptyVariant(), EmptyVariant())) ||
      FAILED(service->GetFolder(root.get(), &folder)) ||
      FAILED(folder->GetTask(name.get(), &task)) || FAILED(task->get_Definition(&definition)) ||
      FAILED(definition->get_Actions(&actions)) || FAILED(actions->get_Count(&count)) ||
      count != 1 || FAILED(actions->get_Item(1, &action)) || FAILED(action.As(&exec)) ||
      FAILED(exec->get_Path(path.Receive()))) {
    return L"(unreadable)";
  }
  return path.ToWide();
}

// The server's own word on whether any of its objects is still referenced.
bool ServerHoldsNoReferences() {
  const HMODULE server = GetModuleHandleW(standin::kTaskSchedulerServerFile);
  const FARPROC export_address = server ? GetProcAddress(server, "DllCanUnloadNow") : nullptr;
  if (export_address == nullptr) {
    return false;
  }
  using CanUnloadNow = HRESULT(STDAPICALLTYPE*)();
  const auto can_unload_now =
      reinterpret_cast<CanUnloadNow>(reinterpret_cast<void (*)()>(export_address));
  return can_unload_now() == S_OK;
}

TEST(TaskSchedulerServerTest, AutoStartRoundTripsThroughTheStoreFolder) {
  const RegisteredServer server;
  ASSERT_TRUE(server.registered());
  const ComApartmentScope apartment;

  const auto reply = std::make_shared<RecordingMethodResult>();
  ArgumentMap arguments;
  arguments[flutter::EncodableValue("enable")] = flutter::EncodableValue("1");
  arguments[flutter::EncodableValue("taskName")] = flutter::EncodableValue("Corvane Tray");
  arguments[flutter::EncodableValue("appPath")] =
      flutter::EncodableValue("C:\\Program Files\\Corvane\\corvane.exe");
  AutoStartTask::SetAutoStart(arguments, reply);

  ASSERT_EQ(reply->answers().size(), 1u);
  EXPECT_EQ(reply->answers()[0].kind, RecordedAnswer::Kind::kSuccess) << reply->answers()[0].code;
  EXPECT_TRUE(AutoStartTask::QueryEnabled(kTaskName));
  EXPECT_EQ(ReadExecPath(kTaskName), kAppPath);
  EXPECT_TRUE(ServerHoldsNoReferences());

  // What another process would find in the folder.
  const standin::TaskTable stored = standin::ReadTaskStore(server.store());
  ASSERT_EQ(stored.count(kTaskName), 1u);
  const standin::DefinitionData& task = stored.at(kTaskName);
  EXPECT_EQ(task.principal.run_level, TASK_RUNLEVEL_HIGHEST);
  EXPECT_EQ(task.principal.group_id, L"Users");
  ASSERT_EQ(task.triggers.size(), 1u);
  EXPECT_EQ(task.triggers[0].type, TASK_TRIGGER_LOGON);
  ASSERT_EQ(task.actions.size(), 1u);
  EXPECT_EQ(task.actions[0].path, kAppPath);
  EXPECT_EQ(task.actions[0].arguments, L"--tray");
  EXPECT_EQ(task.settings.enabled, VARIANT_TRUE);

  // Switching off reaches the folder too.
  arguments[flutter::EncodableValue("enable")] = flutter::EncodableValue("0");
  AutoStartTask::SetAutoStart(arguments, reply);
  EXPECT_FALSE(AutoStartTask::QueryEnabled(kTaskName));
  EXPECT_EQ(standin::ReadTaskStore(server.store()).at(kTaskName).settings.enabled, VARIANT_FALSE);
  EXPECT_TRUE(ServerHoldsNoReferences());
}

}  // namespace
}  // namespace corvane::testing
