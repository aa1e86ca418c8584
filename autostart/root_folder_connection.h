// A connection to the local Task Scheduler and its root task folder, as one
// operation opens it and releases it when it goes out of scope.
#ifndef CORVANE_AUTOSTART_ROOT_FOLDER_CONNECTION_H_
#define CORVANE_AUTOSTART_ROOT_FOLDER_CONNECTION_H_

#include <windows.h>
#include <taskschd.h>
#include <wrl/client.h>

namespace corvane {

// Which step of opening stopped it, in the order they run.
enum class RootFolderOutcome {
  kOpened,
  kServiceNotCreated,
  kNotConnected,
  kFolderNotOpened,
};

struct RootFolderConnection {
  RootFolderOutcome outcome = RootFolderOutcome::kServiceNotCreated;
  // Set as far as opening got; both set when `outcome` is kOpened.
  Microsoft::WRL::ComPtr<ITaskService> service;
  Microsoft::WRL::ComPtr<ITaskFolder> folder;

  bool opened() const { return outcome == RootFolderOutcome::kOpened; }
};

// Makes a task service, connects it to the local Task Scheduler with the
// caller's own credentials and opens the root folder, stopping at the first
// step that fails. Runs inside the caller's COM apartment.
RootFolderConnection OpenRootFolder();

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_ROOT_FOLDER_CONNECTION_H_
