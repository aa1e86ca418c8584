/*
 * Goes from creating the service to connecting it to opening the folder, and records in `outcome`
 * where it stopped. Interfaces obtained before a failure stay in the returned value and are
 * released with it.
 */
#include "autostart/root_folder_connection.h"

#include "autostart/logon_task_shape.h"
#include "autostart/system_seams.h"
#include "base/com_string.h"

namespace corvane {

RootFolderConnection OpenRootFolder() {
  RootFolderConnection connection;
  // No outcome is set here because the default, kServiceNotCreated, already names this step.
  if (FAILED(CreateTaskService(connection.service.GetAddressOf()))) {
    return connection;
  }
  // Empty server, user, domain and password.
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
