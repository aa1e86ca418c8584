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

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_ROOT_FOLDER_CONNECTION_H_
