#include "autostart/root_folder_connection.h"

#include "autostart/auto_start_task.h"
#include "autostart/logon_task_shape.h"
#include "autostart/task_service_factory.h"
#include "base/com_string.h"

namespace corvane {

RootFolderConnection AutoStartTask::OpenRootFolder() {
  RootFolderConnection connection;
  if (FAILED(CreateTaskService(connection.service.GetAddressOf()))) {
    return connection;
  }
  // Empty server, user, domain and password: the local Task Scheduler with
  // the caller's own credentials.
  if (FAILED(connection.service->Connect(EmptyVariant(), EmptyVariant(), EmptyVariant(),
                                         EmptyVariant()))) {
    connection.outcome = RootFolderOutcome::kNotConnected;
    return connection;
  }
  const HRESULT opened = CallWithComString(kRootFolderPath, [&](BSTR path) {
    return connection.service->GetFolder(path, connection.folder.GetAddressOf());
  });
  if (FAILED(opened)) {
    connection.outcome = RootFolderOutcome::kFolderNotOpened;
    return connection;
  }
  connection.outcome = RootFolderOutcome::kOpened;
  return connection;
}

}  // namespace corvane
