#include "autostart/logon_task_update.h"

#include <wrl/client.h>

#include <vector>

#include "autostart/definition_editor.h"
#include "autostart/group_name_lookup.h"
#include "autostart/logon_task_corrections.h"
#include "autostart/logon_task_registration.h"
#include "autostart/logon_task_shape.h"
#include "base/com_string.h"

namespace corvane {

void UpdateLogonTask(const RootFolderConnection& connection, const std::wstring& task_name,
                     const std::wstring& app_path) {
  if (!connection.opened()) {
    return;
  }
  Microsoft::WRL::ComPtr<IRegisteredTask> task;
  Microsoft::WRL::ComPtr<ITaskDefinition> definition;
  const HRESULT found = CallWithComString(
      task_name, [&](BSTR name) { return connection.folder->GetTask(name, &task); });
  if (FAILED(found) || FAILED(task->get_Definition(&definition))) {
    return;
  }
  DefinitionEditor editor(definition.Get());
  const TaskSnapshot& snapshot = editor.snapshot();
  // Looked up only when there is a group to compare with it. An unresolvable
  // name stays empty, and every group but an empty one then differs.
  std::wstring users_group_name;
  if (snapshot.principal && snapshot.principal->group_id) {
    ResolveGroupName(kUsersGroupSid, users_group_name);
  }
  const std::vector<TaskChange> changes =
      LogonTaskCorrections(snapshot, app_path, users_group_name);
  // Nothing differs: nothing is written, nothing registered.
  if (changes.empty()) {
    return;
  }
  if (editor.Apply(changes)) {
    RegisterLogonTask(task_name, connection.folder.Get(), definition.Get());
  }
}

}  // namespace corvane
