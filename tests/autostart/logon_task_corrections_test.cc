// Deciding how an existing task is corrected, from plain values: what
// differs is written back, what could not be read is left alone, a set of
// triggers or actions of another shape is replaced, and nothing is written
// when nothing differs.
#include "autostart/logon_task_corrections.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "autostart/logon_task_shape.h"

namespace corvane {

// Failing comparisons name the fields.
void PrintTo(const TaskChange& change, std::ostream* out) {
  // Indexed by the numeric value of the field, so the names must stand in the order of the
  // TaskField enumerators, counted from zero, with none left out. A field added in the middle of
  // the enum without its name here shifts the later names, and one added at the end reads past the
  // array.
  static constexpr const char* kNames[] = {
      "RunLevel",
      "GroupId",
      "LogonType",
      "ClearTriggers",
      "NewLogonTrigger",
      "TriggerEnabled",
      "TriggerExecutionTimeLimit",
      "TriggerStartBoundary",
      "TriggerEndBoundary",
      "TriggerDelay",
      "TriggerUserId",
      "ClearActions",
      "NewExecAction",
      "ActionPath",
      "ActionArguments",
      "ActionWorkingDirectory",
      "RunOnlyIfIdle",
      "DisallowStartIfOnBatteries",
      "RunOnlyIfNetworkAvailable",
      "ExecutionTimeLimit",
      "DeleteExpiredTaskAfter",
  };
  *out << kNames[static_cast<int>(change.field)];
  // get_if gives null when the variant holds another type, so a change that carries no value
  // prints its name alone: Write(kLogonType, 3) comes out as "LogonType = 3", Do(kClearTriggers)
  // as "ClearTriggers". Wide text goes through PrintToString because a narrow stream cannot print
  // a std::wstring.
  if (const long* number = std::get_if<long>(&change.value)) {
    *out << " = " << *number;
  } else if (const std::wstring* text = std::get_if<std::wstring>(&change.value)) {
    *out << " = " << ::testing::PrintToString(*text);
  }
}

namespace testing {
namespace {

constexpr wchar_t kAppPath[] = L"C:\\Program Files\\Corvane\\corvane.exe";
constexpr wchar_t kOldAppPath[] = L"C:\\Corvane-1.0\\corvane.exe";
// The account name handed to LogonTaskCorrections() as that of the Users group. It serves for
// comparing only: a correction writes the SID, as the expected kGroupId changes show.
constexpr wchar_t kUsersName[] = L"Users";

// Values of the Task Scheduler that the shape does not use.
constexpr long kRunLevelLua = 0;                // TASK_RUNLEVEL_LUA
constexpr long kLogonInteractiveToken = 3;      // TASK_LOGON_INTERACTIVE_TOKEN
constexpr long kTimeTriggerType = 1;            // TASK_TRIGGER_TIME
constexpr long kComHandlerActionType = 5;       // TASK_ACTION_COM_HANDLER

// A task that already has the logon task's shape, as it reads back.
TaskSnapshot InShape() {
  // Every optional is filled, so that the case tables can dereference them, and nothing differs,
  // so each case sees just the changes its own edit causes.
  TaskSnapshot task;
  task.principal = PrincipalSnapshot{kRunLevelHighest, kUsersName, kLogonTypeGroup};
  // The values are positional: count, type of the first trigger, then for the logon trigger
  // enabled, time limit, start, end, delay and user. The last five all take text, so swapping
  // members of LogonTriggerSnapshot would still compile and silently fill the wrong ones.
  task.triggers =
      TriggersSnapshot{1, kLogonTriggerType, LogonTriggerSnapshot{kOleTrue, L"", L"", L"", L"", L""}};
  task.actions = ActionsSnapshot{1, kExecActionType, ExecActionSnapshot{kAppPath, L"--tray", L""}};
  // PT0S is a duration of zero, which the Task Scheduler takes as no time limit; an empty expiry
  // delay means that the task is not deleted.
  task.settings = SettingsSnapshot{kOleFalse, kOleFalse, kOleFalse, L"PT0S", L""};
  return task;
}

// Every value of the shape wrong, and a time trigger behind the logon
// trigger.
TaskSnapshot EverythingWrong() {
  // The collections keep the right shape, a logon trigger first and a single exec action, so the
  // corrections go value by value instead of clearing and making them anew.
  TaskSnapshot task;
  task.principal = PrincipalSnapshot{kRunLevelLua, L"Administrators", kLogonInteractiveToken};
  task.triggers = TriggersSnapshot{
      2, kLogonTriggerType,
      LogonTriggerSnapshot{kOleFalse, L"PT1H", L"2024-01-01T00:00:00", L"2030-01-01T00:00:00",
                           L"PT30S", L"someone"}};
  task.actions =
      ActionsSnapshot{1, kExecActionType, ExecActionSnapshot{kOldAppPath, L"--minimized", L"C:\\Temp"}};
  task.settings = SettingsSnapshot{kOleTrue, kOleTrue, kOleTrue, L"PT72H", L"P30D"};
  return task;
}

// The two overloads settle which type the variant holds. Flags such as kOleTrue go in as long;
// text is copied into a std::wstring, so that changes compare by content and not by pointer.
TaskChange Write(TaskField field, long value) { return {field, value}; }
TaskChange Write(TaskField field, const wchar_t* text) { return {field, std::wstring(text)}; }
// For steps that carry no value, such as clearing a set; the empty braces leave the variant in its
// default state.
TaskChange Do(TaskField field) { return {field, {}}; }

using Changes = std::vector<TaskChange>;

// Keeps the order of the parts, which counts because the results are compared as sequences.
// Join({{Do(kClearActions)}, kNewAction}) gives five changes: the clearing, the creation and the
// three values.
Changes Join(std::initializer_list<Changes> parts) {
  Changes all;
  for (const Changes& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// A new trigger or action has never been read: all of its shape is written.
const Changes kNewTrigger = {
    Do(TaskField::kNewLogonTrigger),
    Write(TaskField::kTriggerEnabled, kOleTrue),
    Write(TaskField::kTriggerExecutionTimeLimit, L""),
    Write(TaskField::kTriggerStartBoundary, L""),
    Write(TaskField::kTriggerEndBoundary, L""),
    Write(TaskField::kTriggerDelay, L""),
    Write(TaskField::kTriggerUserId, L""),
};
// The creation comes first because the three writes after it are meant for the action it makes.
const Changes kNewAction = {
    Do(TaskField::kNewExecAction),
    Write(TaskField::kActionPath, kAppPath),
    Write(TaskField::kActionArguments, L"--tray"),
    Write(TaskField::kActionWorkingDirectory, L""),
};

using Change = std::function<void(TaskSnapshot&)>;

struct Case {
  const char* name;
  Change differ;  // Applied to InShape().
  Changes expected;
};

// Runs each row on its own copy of `base`, so no edit reaches the next row. An empty
// `users_group_name` plays a Users group whose name could not be resolved.
void ExpectCases(const TaskSnapshot& base, const std::vector<Case>& cases,
                 const wchar_t* users_group_name = kUsersName) {
  for (const Case& c : cases) {
    // All rows share one EXPECT_EQ, so without the trace a failure would not tell which row it
    // came from.
    SCOPED_TRACE(c.name);
    TaskSnapshot task = base;
    c.differ(task);
    // Compares the full lists: a missing, extra or misplaced change fails. EXPECT rather than
    // ASSERT lets the remaining rows run.
    EXPECT_EQ(LogonTaskCorrections(task, kAppPath, users_group_name), c.expected);
  }
}

TEST(LogonTaskCorrectionsTest, WritesBackWhatDiffersAndNothingElse) {
  // A lambda that does nothing, as calling an empty std::function would throw
  // std::bad_function_call.
  const Change none = [](TaskSnapshot&) {};
  // Count and type decide between a write and a replacement. A single action of the right type is
  // corrected in place; two actions or a wrong type give a clearing and then a creation; a count
  // of 0 gives the creation alone, as there is nothing to clear. Triggers differ in that a count
  // of 2 is accepted when the first is a logon trigger. An enabled value of 1 is rewritten because
  // VARIANT_TRUE is -1.
  ExpectCases(InShape(), {
      {"nothing to do writes nothing", none, {}},
      {"another executable", [](auto& t) { t.actions->only_exec->path = kOldAppPath; },
       {Write(TaskField::kActionPath, kAppPath)}},
      {"working directory", [](auto& t) { t.actions->only_exec->working_directory = L"C:\\Temp"; },
       {Write(TaskField::kActionWorkingDirectory, L"")}},
      {"arguments", [](auto& t) { t.actions->only_exec->arguments = L"--minimized"; },
       {Write(TaskField::kActionArguments, L"--tray")}},
      // A second action is never kept, whatever the first one is.
      {"two actions, the first one right",
       [](auto& t) { t.actions = ActionsSnapshot{2, kExecActionType, {}}; },
       Join({{Do(TaskField::kClearActions)}, kNewAction})},
      {"the only action is not an exec action",
       [](auto& t) { t.actions = ActionsSnapshot{1, kComHandlerActionType, {}}; },
       Join({{Do(TaskField::kClearActions)}, kNewAction})},
      {"no action", [](auto& t) { t.actions = ActionsSnapshot{0, {}, {}}; }, kNewAction},
      // Further triggers stay behind a logon trigger in first place.
      {"logon trigger then time trigger: both kept", [](auto& t) { t.triggers->count = 2; }, {}},
      {"time trigger first: replaced by one logon trigger",
       [](auto& t) { t.triggers = TriggersSnapshot{2, kTimeTriggerType, {}}; },
       Join({{Do(TaskField::kClearTriggers)}, kNewTrigger})},
      {"no trigger", [](auto& t) { t.triggers = TriggersSnapshot{0, {}, {}}; }, kNewTrigger},
      {"narrowed logon trigger", [](auto& t) { t.triggers = EverythingWrong().triggers; },
       {Write(TaskField::kTriggerEnabled, kOleTrue),
        Write(TaskField::kTriggerExecutionTimeLimit, L""),
        Write(TaskField::kTriggerStartBoundary, L""), Write(TaskField::kTriggerEndBoundary, L""),
        Write(TaskField::kTriggerDelay, L""), Write(TaskField::kTriggerUserId, L"")}},
      // Only VARIANT_TRUE is true.
      {"trigger enabled as 1", [](auto& t) { t.triggers->first_logon->enabled = 1; },
       {Write(TaskField::kTriggerEnabled, kOleTrue)}},
      {"limited run level", [](auto& t) { t.principal->run_level = kRunLevelLua; },
       {Write(TaskField::kRunLevel, kRunLevelHighest)}},
      // The group goes in by its SID; the service reads it back by name.
      {"a user instead of the group", [](auto& t) { t.principal->group_id = L""; },
       {Write(TaskField::kGroupId, L"S-1-5-32-545")}},
      {"another group", [](auto& t) { t.principal->group_id = L"Administrators"; },
       {Write(TaskField::kGroupId, L"S-1-5-32-545")}},
      {"the group by its SID", [](auto& t) { t.principal->group_id = L"S-1-5-32-545"; },
       {Write(TaskField::kGroupId, L"S-1-5-32-545")}},
      {"interactive logon", [](auto& t) { t.principal->logon_type = kLogonInteractiveToken; },
       {Write(TaskField::kLogonType, kLogonTypeGroup)}},
      {"time limit", [](auto& t) { t.settings->execution_time_limit = L"PT72H"; },
       {Write(TaskField::kExecutionTimeLimit, L"PT0S")}},
      {"not on batteries", [](auto& t) { t.settings->disallow_start_if_on_batteries = kOleTrue; },
       {Write(TaskField::kDisallowStartIfOnBatteries, kOleFalse)}},
      {"only when idle", [](auto& t) { t.settings->run_only_if_idle = kOleTrue; },
       {Write(TaskField::kRunOnlyIfIdle, kOleFalse)}},
      {"only with a network",
       [](auto& t) { t.settings->run_only_if_network_available = kOleTrue; },
       {Write(TaskField::kRunOnlyIfNetworkAvailable, kOleFalse)}},
      {"deleted when expired", [](auto& t) { t.settings->delete_expired_task_after = L"P30D"; },
       {Write(TaskField::kDeleteExpiredTaskAfter, L"")}},
  });
}

// Every value of EverythingWrong(), written back.
const Changes kPrincipalWrites = {
    Write(TaskField::kRunLevel, kRunLevelHighest),
    Write(TaskField::kGroupId, L"S-1-5-32-545"),
    Write(TaskField::kLogonType, kLogonTypeGroup),
};
// The values of kNewTrigger without the creation, since the logon trigger is corrected in place.
// The time trigger behind it gets no change.
const Changes kTriggerWrites = {
    Write(TaskField::kTriggerEnabled, kOleTrue),
    Write(TaskField::kTriggerExecutionTimeLimit, L""),
    Write(TaskField::kTriggerStartBoundary, L""),
    Write(TaskField::kTriggerEndBoundary, L""),
    Write(TaskField::kTriggerDelay, L""),
    Write(TaskField::kTriggerUserId, L""),
};
const Changes kActionWrites = {
    Write(TaskField::kActionPath, kAppPath),
    Write(TaskField::kActionArguments, L"--tray"),
    Write(TaskField::kActionWorkingDirectory, L""),
};
const Changes kSettingsWrites = {
    Write(TaskField::kRunOnlyIfIdle, kOleFalse),
    Write(TaskField::kDisallowStartIfOnBatteries, kOleFalse),
    Write(TaskField::kRunOnlyIfNetworkAvailable, kOleFalse),
    Write(TaskField::kExecutionTimeLimit, L"PT0S"),
    Write(TaskField::kDeleteExpiredTaskAfter, L""),
};

// `changes` without the one for `field`.
Changes Without(Changes changes, TaskField field) {
  // `changes` is taken by value, so the constant passed in stays whole for the next row.
  std::erase_if(changes, [&](const TaskChange& change) { return change.field == field; });
  return changes;
}

TEST(LogonTaskCorrectionsTest, WritesInTheOrderOfPrincipalTriggersActionsSettings) {
  // With nothing unread this gives 3 + 6 + 3 + 5 = 17 changes. It also fixes the order within each
  // part, which the rows above that change a single value cannot show.
  EXPECT_EQ(LogonTaskCorrections(EverythingWrong(), kAppPath, kUsersName),
            Join({kPrincipalWrites, kTriggerWrites, kActionWrites, kSettingsWrites}));
}

// What could not be read is neither compared nor written. An unreadable
// first trigger or action, or one that does not answer as what its type
// says, leaves its whole collection alone.
TEST(LogonTaskCorrectionsTest, WhatWasNotReadIsLeftAlone) {
  const Changes& principal = kPrincipalWrites;
  const Changes& triggers = kTriggerWrites;
  const Changes& actions = kActionWrites;
  const Changes& settings = kSettingsWrites;
  // Each row takes something away from the 17 changes: an unread run level leaves 16, a missing
  // principal 14, missing triggers 11. Not read differs from not there: a trigger count of 0 asks
  // for a new trigger in the first test, while a count of 2 without a type means here that the
  // first one could not be read, and clearing would discard triggers of unknown kind.
  ExpectCases(EverythingWrong(), {
      {"no principal", [](auto& t) { t.principal.reset(); }, Join({triggers, actions, settings})},
      {"run level unread", [](auto& t) { t.principal->run_level.reset(); },
       Join({Without(principal, TaskField::kRunLevel), triggers, actions, settings})},
      {"group unread", [](auto& t) { t.principal->group_id.reset(); },
       Join({Without(principal, TaskField::kGroupId), triggers, actions, settings})},
      {"logon type unread", [](auto& t) { t.principal->logon_type.reset(); },
       Join({Without(principal, TaskField::kLogonType), triggers, actions, settings})},
      {"no triggers", [](auto& t) { t.triggers.reset(); }, Join({principal, actions, settings})},
      {"first trigger unreadable", [](auto& t) { t.triggers = TriggersSnapshot{2, {}, {}}; },
       Join({principal, actions, settings})},
      {"first trigger not answering as a logon trigger",
       [](auto& t) { t.triggers->first_logon.reset(); }, Join({principal, actions, settings})},
      {"trigger enabled unread", [](auto& t) { t.triggers->first_logon->enabled.reset(); },
       Join({principal, Without(triggers, TaskField::kTriggerEnabled), actions, settings})},
      {"trigger delay unread", [](auto& t) { t.triggers->first_logon->delay.reset(); },
       Join({principal, Without(triggers, TaskField::kTriggerDelay), actions, settings})},
      {"no actions", [](auto& t) { t.actions.reset(); }, Join({principal, triggers, settings})},
      {"first action unreadable", [](auto& t) { t.actions = ActionsSnapshot{1, {}, {}}; },
       Join({principal, triggers, settings})},
      {"action not answering as an exec action", [](auto& t) { t.actions->only_exec.reset(); },
       Join({principal, triggers, settings})},
      {"path unread", [](auto& t) { t.actions->only_exec->path.reset(); },
       Join({principal, triggers, Without(actions, TaskField::kActionPath), settings})},
      {"no settings", [](auto& t) { t.settings.reset(); }, Join({principal, triggers, actions})},
      {"time limit unread", [](auto& t) { t.settings->execution_time_limit.reset(); },
       Join({principal, triggers, actions, Without(settings, TaskField::kExecutionTimeLimit)})},
      {"nothing read", [](auto& t) { t = TaskSnapshot{}; }, {}},
  });
}

// The group is compared with the Users group's account name. When that
// cannot be resolved it is empty, and every group but an empty one differs.
TEST(LogonTaskCorrectionsTest, UnresolvableUsersGroupRewritesEveryGroup) {
  const Change none = [](TaskSnapshot&) {};
  // The name passed is empty. "Users" differs from it, so even the right group is written again,
  // while an empty group equals it and is left. In the first test the same empty group was
  // compared with "Users" and so was written. The SID that goes in does not depend on the name.
  ExpectCases(InShape(),
              {
                  {"the Users group by name", none, {Write(TaskField::kGroupId, L"S-1-5-32-545")}},
                  {"another group", [](auto& t) { t.principal->group_id = L"Administrators"; },
                   {Write(TaskField::kGroupId, L"S-1-5-32-545")}},
                  {"no group", [](auto& t) { t.principal->group_id = L""; }, {}},
              },
              L"");
}

}  // namespace
}  // namespace testing
}  // namespace corvane
