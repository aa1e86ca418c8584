#include "installer/restart_where_it_ran.h"

#include <algorithm>
#include <cwchar>

#include "installer/program_path.h"
#include "installer/program_tasks.h"

namespace corvane {
namespace {

constexpr wchar_t kSeparator = L'|';

constexpr wchar_t kProgramName[] = L"corvane.exe";

// A process or session id: digits only, and no more than a DWORD holds.
std::optional<unsigned long> Id(const std::wstring& text) {
  if (text.empty() || text.size() > 10 ||
      !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
    return std::nullopt;
  }
  const unsigned long long value = std::wcstoull(text.c_str(), nullptr, 10);
  if (value > 0xFFFFFFFFull) {
    return std::nullopt;
  }
  return static_cast<unsigned long>(value);
}

bool IsSidTextOrEmpty(const std::wstring& text) {
  return text.empty() || (text.size() > 2 && text.compare(0, 2, L"S-") == 0 &&
                          std::all_of(text.begin() + 2, text.end(),
                                      [](wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'-'; }));
}

bool NamesCorvane(const std::wstring& program) {
  if (!IsAbsolutePath(program)) {
    return false;
  }
  const std::wstring name = FileNameOf(program);
  return CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()), kProgramName, -1, TRUE) == CSTR_EQUAL;
}

std::optional<NotedHost> ReadNoted(const std::wstring& text) {
  const size_t first = text.find(L':');
  const size_t second = first == std::wstring::npos ? std::wstring::npos : text.find(L':', first + 1);
  if (second == std::wstring::npos) {
    return std::nullopt;
  }
  const std::wstring session = text.substr(0, first);
  const std::wstring process = text.substr(first + 1, second - first - 1);
  std::wstring user = text.substr(second + 1);
  const std::optional<unsigned long> session_id = Id(session);
  const std::optional<unsigned long> process_id = Id(process);
  if (!session_id || !process_id || !IsSidTextOrEmpty(user)) {
    return std::nullopt;
  }
  return NotedHost{*session_id, *process_id, std::move(user)};
}

const wchar_t* Unstarted(LogonTaskState task) {
  switch (task) {
    case LogonTaskState::kNone:
      return L"there is no logon task";
    case LogonTaskState::kNoneOfItsShape:
      return L"no task that starts it is the logon task as Corvane makes it";
    case LogonTaskState::kNotRunnable:
    case LogonTaskState::kRunnable:
      break;
  }
  return L"the logon task is disabled or may not be run on demand";
}

}  // namespace

std::wstring WriteNotedHosts(const std::vector<NotedHost>& noted) {
  std::wstring text;
  for (const NotedHost& host : noted) {
    text += (text.empty() ? L"" : std::wstring(1, kSeparator)) + std::to_wstring(host.session_id) + L":" +
            std::to_wstring(host.process_id) + L":" + host.user;
  }
  return text;
}

std::optional<RestartData> ReadRestartData(const std::wstring& text) {
  const size_t bar = text.find(kSeparator);
  if (bar == std::wstring::npos) {
    return std::nullopt;
  }
  RestartData data;
  data.program = text.substr(0, bar);
  if (!NamesCorvane(data.program)) {
    return std::nullopt;
  }
  if (bar + 1 == text.size()) {
    return data;
  }
  size_t start = bar;
  while (start != std::wstring::npos) {
    const size_t end = text.find(kSeparator, start + 1);
    const std::optional<NotedHost> noted =
        ReadNoted(text.substr(start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1));
    if (!noted) {
      return std::nullopt;
    }
    data.noted.push_back(*noted);
    start = end;
  }
  return data;
}

std::vector<SessionRestart> RestartWhereItRan(const std::vector<NotedHost>& noted, RestartSystem& system) {
  std::vector<SessionRestart> restarts;
  std::optional<LogonTaskState> task;
  for (const NotedHost& first : noted) {
    if (std::any_of(restarts.begin(), restarts.end(),
                    [&](const SessionRestart& done) { return done.session_id == first.session_id; })) {
      continue;
    }
    std::vector<unsigned long> processes;
    for (const NotedHost& host : noted) {
      if (host.session_id == first.session_id) {
        processes.push_back(host.process_id);
      }
    }
    SessionRestart restart{first.session_id, RestartWay::kNotStarted, {}};
    const SessionNow now = system.Look(first.session_id, processes);
    if (now.corvane_runs) {
      restart.reason = L"Corvane runs there already";
    } else if (now.noted_run_as_another_program) {
      restart.reason = L"the corvane.exe that ran there is another program, still running";
    } else if (first.user.empty()) {
      restart.reason = L"whose Corvane ran there could not be told";
    } else if (const std::wstring user = system.SessionUser(first.session_id); user != first.user) {
      restart.reason = user.empty() ? L"nobody is logged on there now"
                                    : L"another user than the one whose Corvane ran there is logged on there now";
    } else {
      if (!task) {
        task = system.LogonTask();
      }
      if (*task == LogonTaskState::kRunnable) {
        const HRESULT ran = system.RunLogonTask(first.session_id);
        if (FAILED(ran)) {
          restart.reason = L"the logon task could not be run (" + ResultCode(ran) + L")";
        } else if (system.CorvaneAppears(first.session_id)) {
          restart.way = RestartWay::kLogonTask;
        } else {
          system.StopLogonTaskRun(first.session_id);
          if (system.Look(first.session_id, processes).corvane_runs) {
            restart.way = RestartWay::kLogonTask;
            restart.reason = L"Corvane appeared there only as the task's run was stopped";
          } else {
            restart.reason = L"the logon task ran, but Corvane did not appear there";
          }
        }
      } else {
        restart.reason = Unstarted(*task);
      }
      if (restart.way == RestartWay::kNotStarted) {
        const DWORD started = system.StartAsSessionUser(first.session_id);
        if (started == ERROR_SUCCESS) {
          restart.way = RestartWay::kSessionToken;
        } else {
          restart.reason += L"; and it could not be started as the session's user (error " +
                            std::to_wstring(started) + L")";
        }
      }
    }
    restarts.push_back(std::move(restart));
  }
  return restarts;
}

}  // namespace corvane
