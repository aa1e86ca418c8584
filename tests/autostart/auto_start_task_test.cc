// The answers of set_auto_start and is_auto_start_enabled, and the refresh
// that every "init" starts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "autostart/auto_start_task.h"
#include "tests/autostart/task_scheduler_fixture.h"

namespace corvane::testing {
namespace {

using standin::DefinitionData;
using standin::ModelCall;

using AutoStartTaskTest = TaskSchedulerModelTest;

enum class Seed { kNone, kEnabled, kDisabled };

// What the Task Scheduler holds afterwards: nothing, or the task shape for
// one of the two paths with its Enabled flag.
struct Outcome {
  bool exists;
  const wchar_t* path = nullptr;
  bool enabled = false;
};

constexpr Outcome kAbsent{false};

void ExpectOutcome(const std::optional<DefinitionData>& stored, const Outcome& expected) {
  ASSERT_EQ(stored.has_value(), expected.exists);
  if (!expected.exists) {
    return;
  }
  DefinitionData shape = LogonTaskShape(expected.path);
  shape.settings.enabled = expected.enabled ? VARIANT_TRUE : VARIANT_FALSE;
  EXPECT_EQ(*stored, shape);
}

TEST_F(AutoStartTaskTest, SetAutoStartAnswersAndChangesTheTask) {
  struct Case {
    const char* name;
    Seed seed;  // A task starting the old path.
    const char* enable;
    std::optional<ModelCall> fault;
    const char* code;  // Empty for success.
    const char* message;
    Outcome outcome;
    int registrations;
  };
  const Case cases[] = {
      {"on creates a missing task", Seed::kNone, "1", {}, "", "", {true, kAppPath, true}, 1},
      {"off leaves a missing task missing", Seed::kNone, "0", {}, "", "", kAbsent, 0},
      {"on re-enables the same task and corrects it", Seed::kDisabled, "1", {}, "", "",
       {true, kAppPath, true}, 1},
      {"off only clears the flag", Seed::kEnabled, "0", {}, "", "", {true, kOldAppPath, false}, 0},
      {"no task service", Seed::kEnabled, "0", ModelCall::kCreateInstance,
       "com_task_service_failed", "Failed to create task service instance",
       {true, kOldAppPath, true}, 0},
      {"no connection", Seed::kEnabled, "0", ModelCall::kConnect,
       "com_task_service_connect_failed", "Failed to connect to task service",
       {true, kOldAppPath, true}, 0},
      {"no root folder", Seed::kDisabled, "1", ModelCall::kGetFolder,
       "com_task_service_get_folder_failed", "Failed to get root task folder",
       {true, kOldAppPath, false}, 0},
      {"flag not changed: definition left alone", Seed::kDisabled, "1", ModelCall::kPutEnabled,
       "", "", {true, kOldAppPath, false}, 0},
      {"creation refused by the service", Seed::kNone, "1", ModelCall::kRegisterTaskDefinition,
       "", "", kAbsent, 0},
      {"creation stopped early", Seed::kNone, "1", ModelCall::kNewTask, "", "", kAbsent, 0},
      {"correction refused by the service", Seed::kDisabled, "1",
       ModelCall::kRegisterTaskDefinition, "", "", {true, kOldAppPath, true}, 0},
      // A task that cannot be looked up counts as missing and is made anew.
      {"unreadable task when on", Seed::kDisabled, "1", ModelCall::kGetTask, "", "",
       {true, kAppPath, true}, 1},
      {"unreadable task when off", Seed::kEnabled, "0", ModelCall::kGetTask, "", "",
       {true, kOldAppPath, true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    if (c.seed != Seed::kNone) {
      StoreTask(LogonTaskShape(kOldAppPath), c.seed == Seed::kEnabled);
    }
    if (c.fault) {
      model().Inject(*c.fault, E_FAIL);
    }

    const auto answers = SetAutoStart(
        Arguments({{"enable", c.enable}, {"taskName", kTaskNameUtf8}, {"appPath", kAppPathUtf8}}));

    ASSERT_EQ(answers.size(), 1u);
    const Answer& answer = answers.front();
    if (std::string(c.code).empty()) {
      EXPECT_EQ(answer.kind, Answer::Kind::kSuccess);
    } else {
      EXPECT_EQ(answer.kind, Answer::Kind::kError);
      EXPECT_EQ(answer.code, c.code);
      EXPECT_EQ(answer.message, c.message);
    }
    EXPECT_FALSE(answer.value.has_value()) << "success carries no value";
    EXPECT_FALSE(answer.has_details) << "errors carry no details";
    ExpectOutcome(StoredTask(), c.outcome);
    EXPECT_EQ(model().Registrations().size(), static_cast<size_t>(c.registrations));
  }
}

// Each change, made or corrected, goes through the one connection the call
// opened: a second one would double the cost of every switch on a loaded
// service.
TEST_F(AutoStartTaskTest, SetAutoStartOpensOneConnection) {
  struct Case {
    const char* name;
    Seed seed;
    const char* enable;
  };
  const Case cases[] = {
      {"on creates", Seed::kNone, "1"},
      {"on re-enables and corrects", Seed::kDisabled, "1"},
      {"on corrects an enabled task", Seed::kEnabled, "1"},
      {"off clears the flag", Seed::kEnabled, "0"},
      {"off with no task", Seed::kNone, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    if (c.seed != Seed::kNone) {
      StoreTask(LogonTaskShape(kOldAppPath), c.seed == Seed::kEnabled);
    }

    const auto answers = SetAutoStart(
        Arguments({{"enable", c.enable}, {"taskName", kTaskNameUtf8}, {"appPath", kAppPathUtf8}}));

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].kind, Answer::Kind::kSuccess);
    EXPECT_EQ(model().Calls(ModelCall::kCreateInstance), 1);
    EXPECT_EQ(model().Calls(ModelCall::kConnect), 1);
    EXPECT_EQ(model().Calls(ModelCall::kGetFolder), 1);
  }
}

TEST_F(AutoStartTaskTest, EmptyNameOrPathIsRefusedBeforeAnyTaskSchedulerCall) {
  ArgumentMap numeric_name = Arguments({{"enable", "1"}, {"appPath", kAppPathUtf8}});
  numeric_name[flutter::EncodableValue("taskName")] = flutter::EncodableValue(7);
  const ArgumentMap cases[] = {
      Arguments({{"enable", "1"}, {"taskName", ""}, {"appPath", kAppPathUtf8}}),
      Arguments({{"enable", "1"}, {"taskName", kTaskNameUtf8}, {"appPath", ""}}),
      Arguments({{"enable", "0"}, {"taskName", kTaskNameUtf8}, {"appPath", ""}}),
      Arguments({{"enable", "1"}, {"appPath", kAppPathUtf8}}),
      numeric_name,
  };
  for (const ArgumentMap& arguments : cases) {
    const auto answers = SetAutoStart(arguments);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].kind, Answer::Kind::kError);
    EXPECT_EQ(answers[0].code, "invalid_arguments");
    EXPECT_EQ(answers[0].message, "Task name or app path is empty");
    EXPECT_FALSE(answers[0].has_details);
  }
  EXPECT_EQ(model().Calls(ModelCall::kCreateInstance), 0);
}

// COM strings end at the first NUL: such a name would reach the Task
// Scheduler as another task's ("a\0b" as "a") or as none at all ("\0x",
// for which it makes a name up), and such a path as a shorter one.
TEST_F(AutoStartTaskTest, TextHoldingANulNeverReachesTheTaskScheduler) {
  DefinitionData task_a = LogonTaskShape(kOldAppPath);
  task_a.settings.enabled = VARIANT_TRUE;
  model().StoreTask(L"a", task_a);
  const auto with = [](const std::string& name, const std::string& path, const char* enable) {
    ArgumentMap arguments = Arguments({{"enable", enable}});
    arguments[flutter::EncodableValue("taskName")] = flutter::EncodableValue(name);
    arguments[flutter::EncodableValue("appPath")] = flutter::EncodableValue(path);
    return arguments;
  };
  const std::string cut_name("a\0b", 3);
  const std::string nameless("\0x", 2);
  const std::string cut_path("C:\\a.exe\0b.exe", 14);
  const struct {
    const char* what;
    std::string name;
    std::string path;
  } cases[] = {
      {"a name that would be cut short", cut_name, kAppPathUtf8},
      {"a name that would be empty", nameless, kAppPathUtf8},
      {"a path that would be cut short", "a", cut_path},
  };
  for (const auto& c : cases) {
    for (const char* enable : {"1", "0"}) {
      SCOPED_TRACE(std::string(c.what) + ", enable " + enable);
      const auto answers = SetAutoStart(with(c.name, c.path, enable));
      ASSERT_EQ(answers.size(), 1u);
      EXPECT_EQ(answers[0].kind, Answer::Kind::kError);
      EXPECT_EQ(answers[0].code, "invalid_arguments");
      EXPECT_EQ(answers[0].message, "Task name or app path contains a NUL character");
    }
  }
  EXPECT_FALSE(AutoStartTask::QueryEnabled(std::wstring(L"a\0b", 3)));
  EXPECT_EQ(model().Calls(ModelCall::kCreateInstance), 0);

  // The refresh of "init" asks whether "a" is on, and then leaves it alone.
  AutoStartTask::RefreshOnInit(with(cut_name, kAppPathUtf8, "1"));
  AutoStartTask::RefreshOnInit(with("a", cut_path, "1"));
  ExpectAllReleased();
  EXPECT_EQ(model().FindTask(L"a"), std::optional<DefinitionData>(task_a));
  EXPECT_TRUE(model().Registrations().empty());
}

// "enable" is a string flag: on for "1" alone. An enabled task with an old
// path shows both ways: on corrects the path, off clears the flag.
TEST_F(AutoStartTaskTest, EnableIsOnOnlyForTheStringOne) {
  struct Case {
    const char* name;
    std::optional<flutter::EncodableValue> enable;
    bool on;
  };
  const Case cases[] = {
      {"\"1\"", flutter::EncodableValue("1"), true},
      {"boolean true", flutter::EncodableValue(true), false},
      {"\"true\"", flutter::EncodableValue("true"), false},
      {"\"01\"", flutter::EncodableValue("01"), false},
      {"\"0\"", flutter::EncodableValue("0"), false},
      {"\"\"", flutter::EncodableValue(""), false},
      {"missing", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    StoreTask(LogonTaskShape(kOldAppPath), true);
    ArgumentMap arguments = Arguments({{"taskName", kTaskNameUtf8}, {"appPath", kAppPathUtf8}});
    if (c.enable) {
      arguments[flutter::EncodableValue("enable")] = *c.enable;
    }

    const auto answers = SetAutoStart(arguments);

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].kind, Answer::Kind::kSuccess);
    ExpectOutcome(StoredTask(), c.on ? Outcome{true, kAppPath, true}
                                     : Outcome{true, kOldAppPath, false});
  }
}

TEST_F(AutoStartTaskTest, QueryEnabledIsTrueOnlyForAReadableEnabledTask) {
  struct Case {
    const char* name;
    Seed seed;
    const wchar_t* path;
    std::optional<ModelCall> fault;
    bool expected;
  };
  const Case cases[] = {
      {"enabled", Seed::kEnabled, kAppPath, {}, true},
      // The definition is not looked at.
      {"enabled, starting another executable", Seed::kEnabled, L"C:\\other.exe", {}, true},
      {"disabled", Seed::kDisabled, kAppPath, {}, false},
      {"missing", Seed::kNone, kAppPath, {}, false},
      {"no task service", Seed::kEnabled, kAppPath, ModelCall::kCreateInstance, false},
      {"no connection", Seed::kEnabled, kAppPath, ModelCall::kConnect, false},
      {"no root folder", Seed::kEnabled, kAppPath, ModelCall::kGetFolder, false},
      {"task unreadable", Seed::kEnabled, kAppPath, ModelCall::kGetTask, false},
      {"flag unreadable", Seed::kEnabled, kAppPath, ModelCall::kGetEnabled, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    if (c.seed != Seed::kNone) {
      StoreTask(LogonTaskShape(c.path), c.seed == Seed::kEnabled);
    }
    if (c.fault) {
      model().Inject(*c.fault, E_FAIL);
    }
    EXPECT_EQ(AutoStartTask::QueryEnabled(kTaskName), c.expected);
    ExpectAllReleased();
  }
}

TEST_F(AutoStartTaskTest, QueryEnabledTakesOnlyVariantTrueAsOn) {
  DefinitionData task = LogonTaskShape();
  task.settings.enabled = 1;
  model().StoreTask(kTaskName, task);
  EXPECT_FALSE(AutoStartTask::QueryEnabled(kTaskName));
}

TEST_F(AutoStartTaskTest, OnThenOffThenOnKeepsOneTask) {
  const auto on =
      Arguments({{"enable", "1"}, {"taskName", kTaskNameUtf8}, {"appPath", kAppPathUtf8}});
  const auto off =
      Arguments({{"enable", "0"}, {"taskName", kTaskNameUtf8}, {"appPath", kAppPathUtf8}});

  SetAutoStart(on);
  EXPECT_TRUE(AutoStartTask::QueryEnabled(kTaskName));
  SetAutoStart(off);
  EXPECT_FALSE(AutoStartTask::QueryEnabled(kTaskName));
  ExpectOutcome(StoredTask(), {true, kAppPath, false});
  SetAutoStart(on);
  EXPECT_TRUE(AutoStartTask::QueryEnabled(kTaskName));

  // Created once; re-enabling found nothing to correct.
  EXPECT_EQ(model().Registrations().size(), 1u);
  ExpectOutcome(StoredTask(), {true, kAppPath, true});
}

TEST_F(AutoStartTaskTest, RefreshOnInitUpdatesOnlyAnEnabledTask) {
  struct Case {
    const char* name;
    Seed seed;  // A task starting the old path.
    const char* task_name;
    const char* app_path;
    Outcome outcome;
    int registrations;
  };
  const Case cases[] = {
      {"enabled task gets the new path", Seed::kEnabled, kTaskNameUtf8, kAppPathUtf8,
       {true, kAppPath, true}, 1},
      {"disabled task is left alone", Seed::kDisabled, kTaskNameUtf8, kAppPathUtf8,
       {true, kOldAppPath, false}, 0},
      {"missing task is not created", Seed::kNone, kTaskNameUtf8, kAppPathUtf8, kAbsent, 0},
      {"no appPath", Seed::kEnabled, kTaskNameUtf8, nullptr, {true, kOldAppPath, true}, 0},
      {"empty appPath", Seed::kEnabled, kTaskNameUtf8, "", {true, kOldAppPath, true}, 0},
      {"no taskName", Seed::kEnabled, nullptr, kAppPathUtf8, {true, kOldAppPath, true}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModel();
    if (c.seed != Seed::kNone) {
      StoreTask(LogonTaskShape(kOldAppPath), c.seed == Seed::kEnabled);
    }

    // "init" carries the core's own arguments beside these.
    AutoStartTask::RefreshOnInit(Arguments({{"device_name", "desk"},
                                            {"taskName", c.task_name},
                                            {"appPath", c.app_path}}));

    ExpectAllReleased();
    ExpectOutcome(StoredTask(), c.outcome);
    EXPECT_EQ(model().Registrations().size(), static_cast<size_t>(c.registrations));
  }
}

}  // namespace
}  // namespace corvane::testing
