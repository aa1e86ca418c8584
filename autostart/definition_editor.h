// The COM side of correcting an existing task in place: it reads the
// definition into a snapshot, keeping the objects it read through, and
// writes changes back through them. What it holds is released with it.
#ifndef CORVANE_AUTOSTART_DEFINITION_EDITOR_H_
#define CORVANE_AUTOSTART_DEFINITION_EDITOR_H_

#include <windows.h>
#include <taskschd.h>
#include <wrl/client.h>

#include <vector>

#include "autostart/logon_task_corrections.h"
#include "autostart/task_snapshot.h"
#include "platform/windows_sdk/logon_trigger.h"

namespace corvane {

class DefinitionEditor {
 public:
  // Reads `definition` at once; a read that fails leaves its value, or the
  // part it would have opened, out of the snapshot.
  explicit DefinitionEditor(ITaskDefinition* definition);

  DefinitionEditor(const DefinitionEditor&) = delete;
  DefinitionEditor& operator=(const DefinitionEditor&) = delete;

  const TaskSnapshot& snapshot() const { return snapshot_; }

  // Writes `changes` in order without looking at their results, except
  // that a failed clearing, creation or interface query in a collection
  // leaves that collection's later changes unwritten, and that the
  // principal's UserId is cleared only after a GroupId write succeeded.
  // Returns whether the definition is to be registered: whether any change
  // got as far as being attempted, a new trigger from its creation on.
  // Clearing a collection and creating an action do not count by
  // themselves; the writes that follow them do.
  bool Apply(const std::vector<TaskChange>& changes);

 private:
  void ReadPrincipal(ITaskDefinition* definition);
  void ReadTriggers(ITaskDefinition* definition);
  void ReadActions(ITaskDefinition* definition);
  void ReadSettings(ITaskDefinition* definition);
  void Write(const TaskChange& change, bool& changed);

  TaskSnapshot snapshot_;
  // Null where nothing was read or where a change to the collection failed.
  Microsoft::WRL::ComPtr<IPrincipal> principal_;
  Microsoft::WRL::ComPtr<ITriggerCollection> triggers_;
  Microsoft::WRL::ComPtr<ILogonTrigger> logon_trigger_;
  Microsoft::WRL::ComPtr<IActionCollection> actions_;
  Microsoft::WRL::ComPtr<IExecAction> exec_action_;
  Microsoft::WRL::ComPtr<ITaskSettings> settings_;
};

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_DEFINITION_EDITOR_H_
