// Where and how the installer starts Corvane again once the installation
// has committed, from what it noted before the script and what it finds
// afterwards; and the list as the actions hand it on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "installer/restart_where_it_ran.h"

namespace corvane::testing {
namespace {

constexpr wchar_t kUser[] = L"S-1-5-21-1-2-3-1001";
constexpr wchar_t kOtherUser[] = L"S-1-5-21-1-2-3-1002";

NotedHost Noted(unsigned long session, unsigned long process, const wchar_t* user = kUser) {
  return NotedHost{session, process, user};
}

// Sessions, the logon task and the users' tokens as a script says: what
// `Look` finds in each session, who is logged on there (the noted user,
// kUser, unless the script says otherwise), the task's state, whether a
// run of it fails or starts nothing there (or only by the time its run is
// stopped), whether a start with the session's token fails. Every call is
// written down.
class ScriptedSystem final : public RestartSystem {
 public:
  std::map<unsigned long, SessionNow> sessions;
  std::map<unsigned long, std::wstring> users;
  LogonTaskState task = LogonTaskState::kRunnable;
  HRESULT task_run = S_OK;
  bool appears = true;
  bool appears_once_stopped = false;
  DWORD token_start = ERROR_SUCCESS;
  std::string calls;

  SessionNow Look(unsigned long session, const std::vector<unsigned long>& processes) override {
    calls += "look " + std::to_string(session) + " (";
    for (const unsigned long process : processes) {
      calls += " " + std::to_string(process);
    }
    calls += " );";
    SessionNow now = sessions[session];
    now.corvane_runs = now.corvane_runs || (appears_once_stopped && stopped_.count(session) != 0);
    return now;
  }
  std::wstring SessionUser(unsigned long session) override {
    calls += "user " + std::to_string(session) + ";";
    const auto found = users.find(session);
    return found == users.end() ? kUser : found->second;
  }
  LogonTaskState LogonTask() override {
    calls += "task;";
    return task;
  }
  HRESULT RunLogonTask(unsigned long session) override {
    calls += "run task " + std::to_string(session) + ";";
    return task_run;
  }
  bool CorvaneAppears(unsigned long session) override {
    calls += "appears " + std::to_string(session) + ";";
    return appears;
  }
  void StopLogonTaskRun(unsigned long session) override {
    calls += "stop task " + std::to_string(session) + ";";
    stopped_.insert(session);
  }
  DWORD StartAsSessionUser(unsigned long session) override {
    calls += "token " + std::to_string(session) + ";";
    return token_start;
  }

 private:
  std::set<unsigned long> stopped_;
};

TEST(RestartWhereItRanTest, StartsCorvaneOnceInEachSessionWhereItRan) {
  struct Case {
    const char* what;
    std::vector<NotedHost> noted;
    std::vector<SessionRestart> restarts;
    const char* calls;
    void (*script)(ScriptedSystem&) = [](ScriptedSystem&) {};
  };
  const Case cases[] = {
      {"no Corvane ran", {}, {}, ""},
      {"one ran, its logon task is enabled", {Noted(1, 100)}, {{1, RestartWay::kLogonTask, L""}},
       "look 1 ( 100 );user 1;task;run task 1;appears 1;"},
      {"the logon task is disabled", {Noted(1, 100)},
       {{1, RestartWay::kSessionToken, L"the logon task is disabled or may not be run on demand"}},
       "look 1 ( 100 );user 1;task;token 1;", [](ScriptedSystem& s) { s.task = LogonTaskState::kNotRunnable; }},
      {"no logon task", {Noted(1, 100)}, {{1, RestartWay::kSessionToken, L"there is no logon task"}},
       "look 1 ( 100 );user 1;task;token 1;", [](ScriptedSystem& s) { s.task = LogonTaskState::kNone; }},
      // Someone's task that starts corvane.exe is not run as the system's
      // request: the session's own token starts it.
      {"tasks start it, none of the logon task's shape", {Noted(1, 100)},
       {{1, RestartWay::kSessionToken, L"no task that starts it is the logon task as Corvane makes it"}},
       "look 1 ( 100 );user 1;task;token 1;", [](ScriptedSystem& s) { s.task = LogonTaskState::kNoneOfItsShape; }},
      {"the task ran but started nothing there", {Noted(1, 100)},
       {{1, RestartWay::kSessionToken, L"the logon task ran, but Corvane did not appear there"}},
       "look 1 ( 100 );user 1;task;run task 1;appears 1;stop task 1;look 1 ( 100 );token 1;",
       [](ScriptedSystem& s) { s.appears = false; }},
      // Late, in the moment before the run was stopped: a start with the
      // token now would only hand over to it and raise its window.
      {"the task's Corvane comes up only as its run is stopped", {Noted(1, 100)},
       {{1, RestartWay::kLogonTask, L"Corvane appeared there only as the task's run was stopped"}},
       "look 1 ( 100 );user 1;task;run task 1;appears 1;stop task 1;look 1 ( 100 );",
       [](ScriptedSystem& s) {
         s.appears = false;
         s.appears_once_stopped = true;
       }},
      // Logged off during the installation, and someone else logged on to
      // a session of the same number since.
      {"another user is logged on there now", {Noted(1, 100), Noted(2, 200)},
       {{1, RestartWay::kNotStarted, L"another user than the one whose Corvane ran there is logged on there now"},
        {2, RestartWay::kLogonTask, L""}},
       "look 1 ( 100 );user 1;look 2 ( 200 );user 2;task;run task 2;appears 2;",
       [](ScriptedSystem& s) { s.users[1] = kOtherUser; }},
      {"nobody is logged on there now", {Noted(1, 100)},
       {{1, RestartWay::kNotStarted, L"nobody is logged on there now"}}, "look 1 ( 100 );user 1;",
       [](ScriptedSystem& s) { s.users[1] = L""; }},
      {"whose Corvane ran could not be told", {Noted(1, 100, L"")},
       {{1, RestartWay::kNotStarted, L"whose Corvane ran there could not be told"}}, "look 1 ( 100 );",
       [](ScriptedSystem& s) { s.users[1] = L""; }},
      // The task is looked up once: it is the machine's, not the session's.
      {"several sessions, one of them with two processes", {Noted(1, 100), Noted(2, 200), Noted(1, 101)},
       {{1, RestartWay::kLogonTask, L""}, {2, RestartWay::kLogonTask, L""}},
       "look 1 ( 100 101 );user 1;task;run task 1;appears 1;look 2 ( 200 );user 2;run task 2;appears 2;"},
      {"the task run fails", {Noted(1, 100)},
       {{1, RestartWay::kSessionToken, L"the logon task could not be run (0x80070005)"}},
       "look 1 ( 100 );user 1;task;run task 1;token 1;", [](ScriptedSystem& s) { s.task_run = E_ACCESSDENIED; }},
      {"the task run and the token both fail", {Noted(1, 100)},
       {{1, RestartWay::kNotStarted,
         L"the logon task could not be run (0x80070005); and it could not be started as the session's user "
         L"(error 1008)"}},
       "look 1 ( 100 );user 1;task;run task 1;token 1;",
       [](ScriptedSystem& s) {
         s.task_run = E_ACCESSDENIED;
         s.token_start = ERROR_NO_TOKEN;
       }},
      {"Corvane runs there again already", {Noted(1, 100)}, {{1, RestartWay::kNotStarted, L"Corvane runs there already"}},
       "look 1 ( 100 );", [](ScriptedSystem& s) { s.sessions[1].corvane_runs = true; }},
      // Noted by its name alone, with a token that could not read its path.
      {"what ran was another corvane.exe, still running", {Noted(1, 100), Noted(2, 200)},
       {{1, RestartWay::kNotStarted, L"the corvane.exe that ran there is another program, still running"},
        {2, RestartWay::kLogonTask, L""}},
       "look 1 ( 100 );look 2 ( 200 );user 2;task;run task 2;appears 2;",
       [](ScriptedSystem& s) { s.sessions[1].noted_run_as_another_program = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSystem system;
    c.script(system);

    EXPECT_EQ(RestartWhereItRan(c.noted, system), c.restarts);
    EXPECT_EQ(system.calls, c.calls);
  }
}

TEST(RestartWhereItRanTest, TheListReadsBackAsItWasWritten) {
  const std::vector<NotedHost> noted{Noted(1, 100), Noted(2, 200, L"")};
  EXPECT_EQ(WriteNotedHosts(noted), L"1:100:S-1-5-21-1-2-3-1001|2:200:");
  EXPECT_EQ(WriteNotedHosts({}), L"");
}

// What the restart reads from "[INSTALLFOLDER]corvane.exe|[CorvaneNotedHosts]":
// the list may have been written by a process the installing user tampered
// with, the path may not.
TEST(RestartWhereItRanTest, ReadsOnlyTheInstalledCorvaneAndAStrictList) {
  const std::wstring program = L"C:\\Program Files\\Corvane\\corvane.exe";
  const std::wstring list = WriteNotedHosts({Noted(1, 100), Noted(2, 200, L"")});
  struct Case {
    std::wstring text;
    std::optional<RestartData> read;
  };
  const Case cases[] = {
      {program + L"|" + list, RestartData{program, {Noted(1, 100), Noted(2, 200, L"")}}},
      {program + L"|", RestartData{program, {}}},
      {program + L"|4294967295:4294967295:S-1-5-18",
       RestartData{program, {Noted(4294967295, 4294967295, L"S-1-5-18")}}},
      {L"\\\\server\\share\\CORVANE.EXE|1:100:",
       RestartData{L"\\\\server\\share\\CORVANE.EXE", {Noted(1, 100, L"")}}},
      // The path ends at the first bar, whatever the list holds.
      {program + L"|C:\\Users\\Public\\evil.exe|1:100:", std::nullopt},
      {program + L"|1:100:S-1-5-21|C:\\evil.exe", std::nullopt},
      // Not the installed corvane.exe.
      {L"C:\\Users\\Public\\evil.exe|1:100:", std::nullopt},
      {L"C:\\Corvane\\corvane.exe.bat|1:100:", std::nullopt},
      {L"C:\\Corvane\\notcorvane.exe|1:100:", std::nullopt},
      {L"corvane.exe|1:100:", std::nullopt},
      {L"Corvane\\corvane.exe|1:100:", std::nullopt},
      {L"\\corvane.exe|1:100:", std::nullopt},
      {L"C:corvane.exe|1:100:", std::nullopt},
      {L"|1:100:", std::nullopt},
      {L"", std::nullopt},
      // The list as the data had it before: no bar after the path.
      {program, std::nullopt},
      // Entries that are not two ids and a SID string.
      {program + L"|1", std::nullopt},
      {program + L"|1:", std::nullopt},
      {program + L"|1:100", std::nullopt},
      {program + L"|x:1:", std::nullopt},
      {program + L"|:2:", std::nullopt},
      {program + L"|1::", std::nullopt},
      {program + L"| 1:2:", std::nullopt},
      {program + L"|+1:2:", std::nullopt},
      {program + L"|1:2:3", std::nullopt},
      {program + L"|1:2:x", std::nullopt},
      {program + L"|1:2:S-", std::nullopt},
      {program + L"|1:2:S-1:4", std::nullopt},
      {program + L"|1:2:S-1-5 ", std::nullopt},
      {program + L"|1:2:S-1-5-18]", std::nullopt},
      {program + L"|4294967296:2:", std::nullopt},
      {program + L"|99999999999:2:", std::nullopt},
      {program + L"|1:100:|", std::nullopt},
      {program + L"||1:100:", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(ReadRestartData(c.text), c.read);
  }
}

}  // namespace
}  // namespace corvane::testing
