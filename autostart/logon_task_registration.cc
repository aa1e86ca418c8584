/*
 * Hands a finished definition to the root folder and returns the resulting HRESULT.
 */
#include "autostart/logon_task_registration.h"

#include <wrl/client.h>

#include "base/com_string.h"

namespace corvane {

HRESULT RegisterLogonTask(const std::wstring& task_name, ITaskFolder* root_folder,
                          ITaskDefinition* definition) {
  // The registered task it hands back is not needed.
  Microsoft::WRL::ComPtr<IRegisteredTask> registered;
  return CallWithComString(task_name, [&](BSTR path) {
    // The name serves as a path below the root, so a backslash inside it would denote a subfolder.
    return root_folder->RegisterTaskDefinition(
        path, definition, TASK_CREATE_OR_UPDATE, EmptyVariant(), EmptyVariant(),
        TASK_LOGON_SERVICE_ACCOUNT, EmptyVariant(), &registered);
  });
}

}  // namespace corvane
