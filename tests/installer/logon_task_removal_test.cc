// The uninstaller's removal of the logon tasks that start the installed
// executable, against the Task Scheduler model.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "installer/logon_task_removal.h"
#include "tests/autostart/task_scheduler_fixture.h"

namespace corvane::testing {
namespace {

using standin::ActionData;
using standin::DefinitionData;
using standin::ModelCall;

// The path that Remove() passes as the installed executable. The tasks below vary it in letter
// case, quotes and near misses such as "Corvane Beta" and "corvane.exe.old".
constexpr wchar_t kInstalled[] = L"C:\\Program Files\\Corvane\\corvane.exe";

// A logon task with one action per path, in the order given, so a test can address them by index.
// `paths` must not be empty, because its front is read to build the shape.
DefinitionData Starting(std::vector<std::wstring> paths) {
  DefinitionData definition = LogonTaskShape(paths.front());
  // The shape brings its own action; without this the definition would hold more actions than
  // paths, and a task meant to start only one program would start it beside another.
  definition.actions.clear();
  for (std::wstring& path : paths) {
    ActionData action;
    // `paths` is this function's own copy and its front has already been used above, so the
    // strings can be moved out.
    action.path = std::move(path);
    action.arguments = L"--tray";
    definition.actions.push_back(action);
  }
  return definition;
}

class LogonTaskRemovalTest : public TaskSchedulerModelTest {
 protected:
  // Runs the removal once and keeps what it logged. The log is cleared first because some tests
  // call this in a loop, and a line from an earlier case must not satisfy a later one. The release
  // check comes after the removal has returned, when its own references are gone.
  LogonTaskRemoval Remove() {
    log_.clear();
    const LogonTaskRemoval removal =
        RemoveTasksStartingProgram(kInstalled, [this](const std::wstring& line) { log_.push_back(line); });
    ExpectAllReleased();
    return removal;
  }

  // As a set, so that comparisons do not depend on the order in which the model lists its tasks.
  std::set<std::wstring> Remaining() {
    const auto names = model().TaskNames();
    return {names.begin(), names.end()};
  }

  // The fragment has to lie within a single logged line, with the same letter case; it may leave
  // out the line's beginning or end.
  bool Logged(const std::wstring& fragment) const {
    return std::any_of(log_.begin(), log_.end(),
                       [&](const std::wstring& line) { return line.find(fragment) != std::wstring::npos; });
  }

  // Each wide line goes through PrintToString, which makes it narrow text that a failure message
  // can take.
  std::string LogText() const {
    std::string text;
    for (const std::wstring& line : log_) {
      text += ::testing::PrintToString(line) + "\n";
    }
    return text;
  }

  std::vector<std::wstring> log_;
};

// In any folder of the tree; a task that starts it beside something else is
// someone else's too, and stays.
TEST_F(LogonTaskRemovalTest, RemovesEveryTaskThatStartsOnlyTheInstalledExecutableAndNoOther) {
  // `removed` is the expected outcome; the same rows fill the model and later drive the checks.
  struct Task {
    const wchar_t* name;
    DefinitionData definition;
    bool removed;
  };
  // The path still names the installed executable but the action is no longer one that runs a
  // program, so a match on the path alone would wrongly remove this task.
  DefinitionData com_handler = Starting({kInstalled});
  com_handler.actions[0].type = TASK_ACTION_COM_HANDLER;
  // Here the first action does start the executable, and the handler counts as the other action:
  // the task is shared, not removed.
  DefinitionData beside_handler = Starting({kInstalled, kInstalled});
  beside_handler.actions[1].type = TASK_ACTION_COM_HANDLER;
  // Fourteen tasks: six to remove, three that are shared, and five that do not start the
  // executable and are passed over.
  const Task tasks[] = {
      {L"Corvane", LogonTaskShape(kInstalled), true},
      {L"Corvane (earlier name)", Starting({L"C:\\PROGRAM FILES\\CORVANE\\CORVANE.EXE"}), true},
      {L"Quoted", Starting({L"\"C:\\Program Files\\Corvane\\corvane.exe\""}), true},
      {L"Twice", Starting({kInstalled, L"\"C:\\Program Files\\Corvane\\corvane.exe\""}), true},
      {L"Tidewell\\Corvane", LogonTaskShape(kInstalled), true},
      {L"Tidewell\\Deeper\\Corvane", LogonTaskShape(kInstalled), true},
      {L"Second action", Starting({L"C:\\Windows\\notepad.exe", kInstalled}), false},
      {L"Tidewell\\Second action", Starting({kInstalled, L"C:\\Windows\\notepad.exe"}), false},
      {L"Beside a handler", beside_handler, false},
      {L"Tidewell\\Notepad", Starting({L"C:\\Windows\\notepad.exe"}), false},
      {L"Notepad", Starting({L"C:\\Windows\\notepad.exe"}), false},
      {L"Beta", Starting({L"C:\\Program Files\\Corvane Beta\\corvane.exe"}), false},
      {L"Old copy", Starting({L"C:\\Program Files\\Corvane\\corvane.exe.old"}), false},
      {L"Handler", com_handler, false},
  };
  for (const Task& task : tasks) {
    model().StoreTask(task.name, task.definition);
  }

  const LogonTaskRemoval removal = Remove();

  std::set<std::wstring> kept;
  for (const Task& task : tasks) {
    if (!task.removed) {
      kept.insert(task.name);
      // Being listed is not enough: a kept task must also have the definition it was stored with.
      EXPECT_EQ(model().FindTask(task.name), task.definition) << "changed: " << ::testing::PrintToString(std::wstring(task.name));
    } else {
      EXPECT_TRUE(Logged(L"Removed the logon task \"" + std::wstring(task.name) + L"\"")) << LogText();
    }
  }
  EXPECT_EQ(Remaining(), kept);
  EXPECT_EQ(removal.removed.size(), 6u);
  EXPECT_TRUE(removal.left.empty());
  // Compared as a vector, so the order counts: the root folder's tasks come before those of
  // Tidewell, although they were stored in another order.
  EXPECT_EQ(removal.shared,
            (std::vector<std::wstring>{L"Beside a handler", L"Second action", L"Tidewell\\Second action"}));
  for (const std::wstring& name : removal.shared) {
    EXPECT_TRUE(Logged(L"The task \"" + name + L"\" starts " + std::wstring(kInstalled) +
                       L" beside another action; it was left in place."))
        << LogText();
  }
  // One line for each of the six removed tasks and the three shared ones, 6 + 3 = 9; the five
  // unrelated tasks must not be mentioned.
  EXPECT_EQ(log_.size(), 9u) << LogText();
}

TEST_F(LogonTaskRemovalTest, ATaskThatCannotBeDeletedIsLoggedAndTheUninstallGoesOn) {
  model().StoreTask(L"Corvane", LogonTaskShape(kInstalled));
  model().StoreTask(L"Notepad", Starting({L"C:\\Windows\\notepad.exe"}));
  // E_ACCESSDENIED is 0x80070005, the code expected in the log line below.
  model().Inject(ModelCall::kDeleteTask, E_ACCESSDENIED);

  const LogonTaskRemoval removal = Remove();

  EXPECT_EQ(Remaining(), (std::set<std::wstring>{L"Corvane", L"Notepad"}));
  EXPECT_TRUE(removal.removed.empty());
  EXPECT_EQ(removal.left, std::vector<std::wstring>{L"Corvane"});
  EXPECT_TRUE(Logged(L"Could not remove the logon task \"Corvane\" (0x80070005)")) << LogText();
  // One attempt, for Corvane: the failure is not retried, and no deletion is tried on Notepad.
  EXPECT_EQ(model().Calls(ModelCall::kDeleteTask), 1);
}

// Whatever cannot be read is logged and left; nothing is deleted on a guess.
TEST_F(LogonTaskRemovalTest, WhatCannotBeReadIsLoggedAndLeftInPlace) {
  struct Case {
    ModelCall fault;
    const wchar_t* logged;
  };
  // The rows follow the way to a task's path: service, root folder, task list, definition,
  // actions. E_FAIL is 0x80004005. Task Scheduler collections count from 1, so the only stored
  // task is "task 1". A fragment without a code checks just the wording.
  const Case cases[] = {
      {ModelCall::kCreateInstance, L"the task service could not be created; no logon task was removed"},
      {ModelCall::kConnect, L"could not be connected to; no logon task was removed"},
      {ModelCall::kGetFolder, L"root task folder could not be opened; no logon task was removed"},
      {ModelCall::kGetTasks, L"Could not list the tasks of the root task folder (0x80004005)"},
      {ModelCall::kGetTaskCount, L"Could not list the tasks of the root task folder (0x80004005)"},
      {ModelCall::kGetTaskItem, L"Could not read task 1 of the root task folder (0x80004005)"},
      {ModelCall::kGetTaskName, L"Could not read task 1 of the root task folder"},
      {ModelCall::kGetDefinition, L"Could not read the actions of the task \"Corvane\" (0x80004005)"},
      {ModelCall::kGetActions, L"Could not read the actions of the task \"Corvane\" (0x80004005)"},
      {ModelCall::kGetActionCount, L"Could not read the actions of the task \"Corvane\" (0x80004005)"},
      {ModelCall::kGetActionItem, L"Could not read the actions of the task \"Corvane\" (0x80004005)"},
      {ModelCall::kGetActionType, L"Could not read the actions of the task \"Corvane\" (0x80004005)"},
      {ModelCall::kQueryExecAction, L"Could not read the actions of the task \"Corvane\" (0x80004005)"},
      {ModelCall::kGetPath, L"Could not read the actions of the task \"Corvane\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "failing " << c.fault);
    // A fresh model for each case, so that just one call fails at a time and the stored task is
    // there again.
    ResetModel();
    model().StoreTask(L"Corvane", LogonTaskShape(kInstalled));
    model().Inject(c.fault, E_FAIL);

    const LogonTaskRemoval removal = Remove();

    EXPECT_EQ(Remaining(), std::set<std::wstring>{L"Corvane"});
    EXPECT_TRUE(removal.removed.empty());
    // Remaining() alone could not tell a deletion that was tried and failed from one never tried;
    // the call count can.
    EXPECT_EQ(model().Calls(ModelCall::kDeleteTask), 0);
    EXPECT_TRUE(Logged(c.logged)) << LogText();
  }
}

// A folder that cannot be listed or read keeps its tasks; the rest of the
// tree is still searched.
TEST_F(LogonTaskRemovalTest, AFolderThatCannotBeReadKeepsItsTasks) {
  // These faults strike only when the folders below the root are listed, after the root itself
  // could be opened.
  struct Case {
    ModelCall fault;
    const wchar_t* logged;
  };
  const Case cases[] = {
      {ModelCall::kGetFolders, L"Could not list the folders below the root task folder (0x80004005)"},
      {ModelCall::kGetFolderCount, L"Could not list the folders below the root task folder (0x80004005)"},
      {ModelCall::kGetFolderItem, L"Could not read folder 1 below the root task folder (0x80004005)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "failing " << c.fault);
    ResetModel();
    model().StoreTask(L"Corvane", LogonTaskShape(kInstalled));
    // Storing this task gives the root its only subfolder, the "folder 1" of the last case.
    model().StoreTask(L"Tidewell\\Corvane", LogonTaskShape(kInstalled));
    model().Inject(c.fault, E_FAIL);

    const LogonTaskRemoval removal = Remove();

    // The task in the root is removed despite the fault, while the one in the subfolder, which was
    // never reached, stays.
    EXPECT_EQ(Remaining(), std::set<std::wstring>{L"Tidewell\\Corvane"});
    EXPECT_EQ(removal.removed, std::vector<std::wstring>{L"Corvane"});
    EXPECT_TRUE(Logged(c.logged)) << LogText();
  }
}

// Only the sign of a result counts.
TEST_F(LogonTaskRemovalTest, PositiveResultsCountAsSuccess) {
  model().StoreTask(L"Corvane", LogonTaskShape(kInstalled));
  // S_FALSE is 1, a success code that is not S_OK. With it injected into every call, a single
  // comparison with S_OK on the way would stop the removal and leave the task.
  for (const ModelCall call : standin::AllModelCalls()) {
    model().Inject(call, S_FALSE);
  }
  const LogonTaskRemoval removal = Remove();
  EXPECT_EQ(removal.removed, std::vector<std::wstring>{L"Corvane"});
  EXPECT_TRUE(Remaining().empty());
}

}  // namespace
}  // namespace corvane::testing
