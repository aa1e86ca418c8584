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
  switch (change.step) {
    case TaskChange::Step::kWrite:
      *out << ShapeOf(change.field).name << " = ";
      if (const long* number = std::get_if<long>(&change.value)) {
        *out << *number;
      } else {
        *out << ::testing::PrintToString(std::get<std::wstring>(change.value));
      }
      return;
    case TaskChange::Step::kClearTriggers:
      *out << "ClearTriggers";
      return;
    case TaskChange::Step::kNewLogonTrigger:
      *out << "NewLogonTrigger";
      return;
    case TaskChange::Step::kClearActions:
      *out << "ClearActions";
      return;
    case TaskChange::Step::kNewExecAction:
      *out << "NewExecAction";
      return;
  }
}

namespace testing {
namespace {

using Field = TaskField;
using Step = TaskChange::Step;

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

// Every value of `object` unread.
void Forget(TaskSnapshot& task, TaskObject object) {
  for (size_t index = 0; index < kTaskFieldCount; ++index) {
    if (ShapeOf(FieldAt(index)).object == object) {
      task.values[index].reset();
    }
  }
}

// A task that already has the logon task's shape, as it reads back: one
// logon trigger, one exec action, every value the corrections look at as
// the shape wants it, the group by its account name.
TaskSnapshot InShape() {
  TaskSnapshot task;
  task.triggers = CollectionSnapshot{1, kLogonTriggerType};
  task.actions = CollectionSnapshot{1, kExecActionType};
  for (size_t index = 0; index < kTaskFieldCount; ++index) {
    if (ShapeOf(FieldAt(index)).correction == Correction::kWhenDifferent) {
      task.values[index] = TargetValue(FieldAt(index), kAppPath);
    }
  }
  task[Field::kPrincipalGroupId] = std::wstring(kUsersName);
  return task;
}

// Every value of the shape wrong, and a time trigger behind the logon
// trigger.
TaskSnapshot EverythingWrong() {
  TaskSnapshot task;
  task.triggers = CollectionSnapshot{2, kLogonTriggerType};
  task.actions = CollectionSnapshot{1, kExecActionType};
  task[Field::kPrincipalRunLevel] = kRunLevelLua;
  task[Field::kPrincipalGroupId] = std::wstring(L"Administrators");
  task[Field::kPrincipalLogonType] = kLogonInteractiveToken;
  task[Field::kLogonTriggerEnabled] = kOleFalse;
  task[Field::kLogonTriggerExecutionTimeLimit] = std::wstring(L"PT1H");
  task[Field::kLogonTriggerStartBoundary] = std::wstring(L"2024-01-01T00:00:00");
  task[Field::kLogonTriggerEndBoundary] = std::wstring(L"2030-01-01T00:00:00");
  task[Field::kLogonTriggerDelay] = std::wstring(L"PT30S");
  task[Field::kLogonTriggerUserId] = std::wstring(L"someone");
  task[Field::kExecActionPath] = std::wstring(kOldAppPath);
  task[Field::kExecActionArguments] = std::wstring(L"--minimized");
  task[Field::kExecActionWorkingDirectory] = std::wstring(L"C:\\Temp");
  task[Field::kSettingsRunOnlyIfIdle] = kOleTrue;
  task[Field::kSettingsDisallowStartIfOnBatteries] = kOleTrue;
  task[Field::kSettingsRunOnlyIfNetworkAvailable] = kOleTrue;
  task[Field::kSettingsExecutionTimeLimit] = std::wstring(L"PT72H");
  task[Field::kSettingsDeleteExpiredTaskAfter] = std::wstring(L"P30D");
  return task;
}

TaskChange Write(TaskField field, long value) { return TaskChange::Write(field, value); }
TaskChange Write(TaskField field, const wchar_t* text) { return TaskChange::Write(field, std::wstring(text)); }
TaskChange Do(Step step) { return TaskChange::Do(step); }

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

// Every value of EverythingWrong()'s trigger and action written back; a new
// trigger or action has never been read, and all of its shape is written.
const Changes kTriggerWrites = {
    Write(Field::kLogonTriggerEnabled, kOleTrue),
    Write(Field::kLogonTriggerExecutionTimeLimit, L""),
    Write(Field::kLogonTriggerStartBoundary, L""),
    Write(Field::kLogonTriggerEndBoundary, L""),
    Write(Field::kLogonTriggerDelay, L""),
    Write(Field::kLogonTriggerUserId, L""),
};
const Changes kActionWrites = {
    Write(Field::kExecActionPath, kAppPath),
    Write(Field::kExecActionArguments, L"--tray"),
    Write(Field::kExecActionWorkingDirectory, L""),
};
const Changes kNewTrigger = Join({{Do(Step::kNewLogonTrigger)}, kTriggerWrites});
const Changes kNewAction = Join({{Do(Step::kNewExecAction)}, kActionWrites});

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
  const Change none = [](TaskSnapshot&) {};
  ExpectCases(InShape(), {
      {"nothing to do writes nothing", none, {}},
      {"another executable", [](auto& t) { t[Field::kExecActionPath] = std::wstring(kOldAppPath); },
       {Write(Field::kExecActionPath, kAppPath)}},
      {"working directory", [](auto& t) { t[Field::kExecActionWorkingDirectory] = std::wstring(L"C:\\Temp"); },
       {Write(Field::kExecActionWorkingDirectory, L"")}},
      {"arguments", [](auto& t) { t[Field::kExecActionArguments] = std::wstring(L"--minimized"); },
       {Write(Field::kExecActionArguments, L"--tray")}},
      // A second action is never kept, whatever the first one is.
      {"two actions, the first one right",
       [](auto& t) { t.actions = CollectionSnapshot{2, kExecActionType}; },
       Join({{Do(Step::kClearActions)}, kNewAction})},
      {"the only action is not an exec action",
       [](auto& t) { t.actions = CollectionSnapshot{1, kComHandlerActionType}; },
       Join({{Do(Step::kClearActions)}, kNewAction})},
      {"no action", [](auto& t) { t.actions = CollectionSnapshot{0, {}}; }, kNewAction},
      // Further triggers stay behind a logon trigger in first place.
      {"logon trigger then time trigger: both kept", [](auto& t) { t.triggers->count = 2; }, {}},
      {"time trigger first: replaced by one logon trigger",
       [](auto& t) { t.triggers = CollectionSnapshot{2, kTimeTriggerType}; },
       Join({{Do(Step::kClearTriggers)}, kNewTrigger})},
      {"no trigger", [](auto& t) { t.triggers = CollectionSnapshot{0, {}}; }, kNewTrigger},
      {"narrowed logon trigger", [](auto& t) {
         const TaskSnapshot wrong = EverythingWrong();
         t.triggers = wrong.triggers;
         for (size_t index = 0; index < kTaskFieldCount; ++index) {
           if (ShapeOf(FieldAt(index)).object == TaskObject::kLogonTrigger) t.values[index] = wrong.values[index];
         }
       },
       kTriggerWrites},
      // Only VARIANT_TRUE is true.
      {"trigger enabled as 1", [](auto& t) { t[Field::kLogonTriggerEnabled] = 1L; },
       {Write(Field::kLogonTriggerEnabled, kOleTrue)}},
      {"limited run level", [](auto& t) { t[Field::kPrincipalRunLevel] = kRunLevelLua; },
       {Write(Field::kPrincipalRunLevel, kRunLevelHighest)}},
      // The group goes in by its SID; the service reads it back by name.
      {"a user instead of the group", [](auto& t) { t[Field::kPrincipalGroupId] = std::wstring(); },
       {Write(Field::kPrincipalGroupId, L"S-1-5-32-545")}},
      {"another group", [](auto& t) { t[Field::kPrincipalGroupId] = std::wstring(L"Administrators"); },
       {Write(Field::kPrincipalGroupId, L"S-1-5-32-545")}},
      {"the group by its SID", [](auto& t) { t[Field::kPrincipalGroupId] = std::wstring(L"S-1-5-32-545"); },
       {Write(Field::kPrincipalGroupId, L"S-1-5-32-545")}},
      {"interactive logon", [](auto& t) { t[Field::kPrincipalLogonType] = kLogonInteractiveToken; },
       {Write(Field::kPrincipalLogonType, kLogonTypeGroup)}},
      {"time limit", [](auto& t) { t[Field::kSettingsExecutionTimeLimit] = std::wstring(L"PT72H"); },
       {Write(Field::kSettingsExecutionTimeLimit, L"PT0S")}},
      {"not on batteries", [](auto& t) { t[Field::kSettingsDisallowStartIfOnBatteries] = kOleTrue; },
       {Write(Field::kSettingsDisallowStartIfOnBatteries, kOleFalse)}},
      {"only when idle", [](auto& t) { t[Field::kSettingsRunOnlyIfIdle] = kOleTrue; },
       {Write(Field::kSettingsRunOnlyIfIdle, kOleFalse)}},
      {"only with a network",
       [](auto& t) { t[Field::kSettingsRunOnlyIfNetworkAvailable] = kOleTrue; },
       {Write(Field::kSettingsRunOnlyIfNetworkAvailable, kOleFalse)}},
      {"deleted when expired", [](auto& t) { t[Field::kSettingsDeleteExpiredTaskAfter] = std::wstring(L"P30D"); },
       {Write(Field::kSettingsDeleteExpiredTaskAfter, L"")}},
  });
}

// Every value of EverythingWrong(), written back.
const Changes kPrincipalWrites = {
    Write(Field::kPrincipalRunLevel, kRunLevelHighest),
    Write(Field::kPrincipalGroupId, L"S-1-5-32-545"),
    Write(Field::kPrincipalLogonType, kLogonTypeGroup),
};
const Changes kSettingsWrites = {
    Write(Field::kSettingsRunOnlyIfIdle, kOleFalse),
    Write(Field::kSettingsDisallowStartIfOnBatteries, kOleFalse),
    Write(Field::kSettingsRunOnlyIfNetworkAvailable, kOleFalse),
    Write(Field::kSettingsExecutionTimeLimit, L"PT0S"),
    Write(Field::kSettingsDeleteExpiredTaskAfter, L""),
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
  ExpectCases(EverythingWrong(), {
      {"no principal", [](auto& t) { Forget(t, TaskObject::kPrincipal); }, Join({triggers, actions, settings})},
      {"run level unread", [](auto& t) { t[Field::kPrincipalRunLevel].reset(); },
       Join({Without(principal, Field::kPrincipalRunLevel), triggers, actions, settings})},
      {"group unread", [](auto& t) { t[Field::kPrincipalGroupId].reset(); },
       Join({Without(principal, Field::kPrincipalGroupId), triggers, actions, settings})},
      {"logon type unread", [](auto& t) { t[Field::kPrincipalLogonType].reset(); },
       Join({Without(principal, Field::kPrincipalLogonType), triggers, actions, settings})},
      {"no triggers", [](auto& t) { t.triggers.reset(); }, Join({principal, actions, settings})},
      {"first trigger unreadable", [](auto& t) { t.triggers = CollectionSnapshot{2, {}}; },
       Join({principal, actions, settings})},
      {"first trigger not answering as a logon trigger",
       [](auto& t) { Forget(t, TaskObject::kLogonTrigger); }, Join({principal, actions, settings})},
      {"trigger enabled unread", [](auto& t) { t[Field::kLogonTriggerEnabled].reset(); },
       Join({principal, Without(triggers, Field::kLogonTriggerEnabled), actions, settings})},
      {"trigger delay unread", [](auto& t) { t[Field::kLogonTriggerDelay].reset(); },
       Join({principal, Without(triggers, Field::kLogonTriggerDelay), actions, settings})},
      {"no actions", [](auto& t) { t.actions.reset(); }, Join({principal, triggers, settings})},
      {"first action unreadable", [](auto& t) { t.actions = CollectionSnapshot{1, {}}; },
       Join({principal, triggers, settings})},
      {"action not answering as an exec action", [](auto& t) { Forget(t, TaskObject::kExecAction); },
       Join({principal, triggers, settings})},
      {"path unread", [](auto& t) { t[Field::kExecActionPath].reset(); },
       Join({principal, triggers, Without(actions, Field::kExecActionPath), settings})},
      {"no settings", [](auto& t) { Forget(t, TaskObject::kSettings); }, Join({principal, triggers, actions})},
      {"time limit unread", [](auto& t) { t[Field::kSettingsExecutionTimeLimit].reset(); },
       Join({principal, triggers, actions, Without(settings, Field::kSettingsExecutionTimeLimit)})},
      {"nothing read", [](auto& t) { t = TaskSnapshot{}; }, {}},
  });
}

// The group is compared with the Users group's account name. When that
// cannot be resolved it is empty, and every group but an empty one differs.
TEST(LogonTaskCorrectionsTest, UnresolvableUsersGroupRewritesEveryGroup) {
  const Change none = [](TaskSnapshot&) {};
  ExpectCases(InShape(),
              {
                  {"the Users group by name", none, {Write(Field::kPrincipalGroupId, L"S-1-5-32-545")}},
                  {"another group", [](auto& t) { t[Field::kPrincipalGroupId] = std::wstring(L"Administrators"); },
                   {Write(Field::kPrincipalGroupId, L"S-1-5-32-545")}},
                  {"no group", [](auto& t) { t[Field::kPrincipalGroupId] = std::wstring(); }, {}},
              },
              L"");
}

// Only a task that is the logon task as it stands counts as one: a task
// that merely starts the program may run it as anyone, with anything.
TEST(LogonTaskCorrectionsTest, OnlyATaskNeedingNoCorrectionAndReadWholeHasTheShape) {
  struct ShapeCase {
    const char* name;
    Change differ;  // Applied to InShape().
    bool shape;
    const wchar_t* users_group_name = kUsersName;
  };
  const Change none = [](TaskSnapshot&) {};
  const ShapeCase cases[] = {
      {"in shape", none, true},
      {"a second trigger behind the logon trigger", [](auto& t) { t.triggers = CollectionSnapshot{2, kLogonTriggerType}; },
       true},
      {"another group", [](auto& t) { t[Field::kPrincipalGroupId] = std::wstring(L"Administrators"); }, false},
      {"a user's, not a group's", [](auto& t) { t[Field::kPrincipalGroupId] = std::wstring(); }, false},
      {"not at the highest run level", [](auto& t) { t[Field::kPrincipalRunLevel] = kRunLevelLua; }, false},
      {"another logon type", [](auto& t) { t[Field::kPrincipalLogonType] = kLogonInteractiveToken; }, false},
      {"other arguments", [](auto& t) { t[Field::kExecActionArguments] = std::wstring(L"--tray --debug"); }, false},
      {"another program", [](auto& t) { t[Field::kExecActionPath] = std::wstring(kOldAppPath); }, false},
      {"a second action", [](auto& t) { t.actions = CollectionSnapshot{2, kExecActionType}; }, false},
      {"a time trigger first", [](auto& t) { t.triggers = CollectionSnapshot{1, kTimeTriggerType}; }, false},
      {"no trigger", [](auto& t) { t.triggers = CollectionSnapshot{0, {}}; }, false},
      {"the group unread", [](auto& t) { t[Field::kPrincipalGroupId].reset(); }, false},
      {"the arguments unread", [](auto& t) { t[Field::kExecActionArguments].reset(); }, false},
      {"the first action unreadable", [](auto& t) { t.actions = CollectionSnapshot{1, {}}; }, false},
      {"no actions read", [](auto& t) { t.actions.reset(); }, false},
      {"no settings read", [](auto& t) { Forget(t, TaskObject::kSettings); }, false},
      // Not compared, so no reason to doubt it.
      {"start when available off", [](auto& t) { t[Field::kSettingsStartWhenAvailable] = kOleFalse; }, true},
      // The group of a task whose principal is a user reads back empty,
      // which an unresolved name would match.
      {"the Users group's name unknown, a user's", [](auto& t) { t[Field::kPrincipalGroupId] = std::wstring(); },
       false, L""},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TaskSnapshot task = InShape();
    c.differ(task);
    EXPECT_EQ(HasLogonTaskShape(task, kAppPath, c.users_group_name), c.shape);
  }
}

}  // namespace
}  // namespace testing
}  // namespace corvane
