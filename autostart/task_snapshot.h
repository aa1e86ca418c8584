// An existing task's definition as plain values, read once before it is
// corrected. A value whose read failed is absent, and so is a part of the
// definition that could not be opened. Numbers are the Task Scheduler's
// enumeration values and OLE booleans as they were read.
#ifndef CORVANE_AUTOSTART_TASK_SNAPSHOT_H_
#define CORVANE_AUTOSTART_TASK_SNAPSHOT_H_

#include <optional>
#include <string>

namespace corvane {

struct PrincipalSnapshot {
  std::optional<long> run_level;
  std::optional<std::wstring> group_id;
  std::optional<long> logon_type;
};

struct LogonTriggerSnapshot {
  std::optional<long> enabled;
  std::optional<std::wstring> execution_time_limit;
  std::optional<std::wstring> start_boundary;
  std::optional<std::wstring> end_boundary;
  std::optional<std::wstring> delay;
  std::optional<std::wstring> user_id;
};

struct TriggersSnapshot {
  long count = 0;
  // The first trigger's type, read only when there is a trigger; absent
  // also when the trigger itself could not be had.
  std::optional<long> first_type;
  // Read only when the first trigger is a logon trigger; absent also when it
  // does not answer as one.
  std::optional<LogonTriggerSnapshot> first_logon;
};

struct ExecActionSnapshot {
  std::optional<std::wstring> path;
  std::optional<std::wstring> arguments;
  std::optional<std::wstring> working_directory;
};

struct ActionsSnapshot {
  long count = 0;
  // As for the triggers.
  std::optional<long> first_type;
  // Read only when the first action is an exec action and the only one;
  // absent also when it does not answer as an exec action.
  std::optional<ExecActionSnapshot> only_exec;
};

struct SettingsSnapshot {
  std::optional<long> run_only_if_idle;
  std::optional<long> disallow_start_if_on_batteries;
  std::optional<long> run_only_if_network_available;
  std::optional<std::wstring> execution_time_limit;
  std::optional<std::wstring> delete_expired_task_after;
};

struct TaskSnapshot {
  // The collections are absent also when their count could not be read.
  std::optional<PrincipalSnapshot> principal;
  std::optional<TriggersSnapshot> triggers;
  std::optional<ActionsSnapshot> actions;
  std::optional<SettingsSnapshot> settings;
};

}  // namespace corvane

#endif  // CORVANE_AUTOSTART_TASK_SNAPSHOT_H_
