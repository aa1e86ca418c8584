#include "installer/host_processes.h"

#include <algorithm>

#include "installer/enabled_privileges.h"
#include "installer/end_request.h"
#include "installer/installed_processes.h"
#include "installer/token_start.h"

namespace corvane {
namespace {

std::wstring Number(unsigned long value) { return std::to_wstring(value); }

// How long a host's request is given, after the wait, to say what it found.
constexpr DWORD kRequestReportWait = 5000;

// How long hosts ended by force are given to be gone: TerminateProcess
// only starts the end, which completes once the process's pending I/O has
// been cancelled.
constexpr std::chrono::milliseconds kForcedEndWait{10000};

// The exit code of a host ended by force; a host that ends when asked
// exits with 0.
constexpr UINT kEndedByInstaller = ERROR_PROCESS_ABORTED;

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

bool Elevated(HANDLE process) {
  UniqueHandle token;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return OpenProcessToken(process, TOKEN_QUERY, token.Receive()) &&
         GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof(elevation), &size) &&
         elevation.TokenIsElevated != 0;
}

DWORD Left(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

}  // namespace

InstalledHostProcesses::InstalledHostProcesses(std::wstring program, EndRequestProgram request,
                                               std::chrono::milliseconds patience,
                                               std::function<void(const std::wstring&)> log)
    : program_(std::move(program)),
      request_(std::move(request)),
      patience_(patience),
      log_(std::move(log)) {}

InstalledHostProcesses::Held* InstalledHostProcesses::HeldFor(const RunningHost& host) {
  const auto found = std::find_if(held_.begin(), held_.end(),
                                  [&](const Held& held) { return held.host.process_id == host.process_id; });
  return found == held_.end() ? nullptr : &*found;
}

std::vector<RunningHost> InstalledHostProcesses::Find() {
  const ProcessSightings sightings = ProcessesNamedLike(program_);
  if (sightings.error != ERROR_SUCCESS) {
    log_(L"Could not list the running processes (error " + Number(sightings.error) + L").");
  }
  for (const ProcessSighting& sighting : sightings.processes) {
    if (sighting.image != ProcessImage::kProgram || HeldFor(RunningHost{sighting.process_id, sighting.session_id})) {
      continue;
    }
    Held held{RunningHost{sighting.process_id, sighting.session_id}, {}, ERROR_SUCCESS, {}};
    {
      const EnabledPrivileges debug({SE_DEBUG_NAME});
      held.process.reset(
          OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, sighting.process_id));
      if (!held.process) {
        held.open_error = GetLastError();
        held.host.endable_by_force = false;
        // Refused the right to end it, which its owner may deny: still held,
        // waited for and asked, so that it cannot hide from the close.
        if (held.open_error != ERROR_INVALID_PARAMETER) {
          held.process.reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, sighting.process_id));
          if (!held.process) {
            held.open_error = GetLastError();
          }
        }
      }
    }
    if (!held.process && held.open_error == ERROR_INVALID_PARAMETER) {
      // Ended since it was listed: nothing left to ask.
      continue;
    }
    // One whose token cannot be read counts as not elevated (host_close.h).
    held.host.elevated = held.process && Elevated(held.process.get());
    if (!held.host.endable_by_force) {
      log_(L"Process " + Number(held.host.process_id) + L" may not be ended by force (error " +
           Number(held.open_error) + L")" + (held.process ? L"" : L", nor waited for") + L".");
    }
    held_.push_back(std::move(held));
  }
  std::vector<RunningHost> found;
  for (const Held& held : held_) {
    found.push_back(held.host);
  }
  return found;
}

std::vector<AskedHost> InstalledHostProcesses::Ask(const std::vector<RunningHost>& hosts) {
  std::vector<AskedHost> asked;
  // Every token first: an elevated host that cannot be asked fails the
  // close before any other is asked to end.
  std::vector<std::pair<Held*, UniqueHandle>> reachable;
  bool elevated_unreachable = false;
  for (const RunningHost& host : hosts) {
    Held* const held = HeldFor(host);
    if (held == nullptr) {
      continue;
    }
    if (!held->process) {
      asked.push_back(AskedHost{held->host, AskOutcome::kCannotAsk,
                                L"its process could not be opened (error " + Number(held->open_error) + L")"});
      continue;
    }
    if (WaitForSingleObject(held->process.get(), 0) == WAIT_OBJECT_0) {
      asked.push_back(AskedHost{held->host, AskOutcome::kEndedBeforeAsked, {}});
      continue;
    }
    TokenResult token = UnprivilegedTokenOf(held->process.get());
    if (!token.token) {
      elevated_unreachable = elevated_unreachable || held->host.elevated;
      asked.push_back(AskedHost{held->host, AskOutcome::kCannotAsk,
                                L"its token could not be opened (error " + Number(token.error) + L")"});
      continue;
    }
    reachable.emplace_back(held, std::move(token.token));
  }
  if (elevated_unreachable) {
    return asked;
  }
  const std::wstring folder = SystemFolder();
  for (auto& [held, token] : reachable) {
    const std::wstring arguments = WriteEndRequestArguments({held->host.process_id, patience_});
    // Leaving the installer's job where it may: a job's processes share its
    // session (token_start.h).
    StartResult started = StartWithToken(token.get(), request_.program, request_.command_line + L" " + arguments,
                                         folder, JobBreakaway::kAskToLeave);
    if (!started.process) {
      asked.push_back(AskedHost{held->host, AskOutcome::kCannotAsk,
                                L"the request to end could not be started in its logon session (" +
                                    std::wstring(started.failed_step) + L", error " + Number(started.error) + L")"});
      continue;
    }
    held->request.reset(started.process.release());
    asked.push_back(AskedHost{held->host, AskOutcome::kAsked, {}});
  }
  return asked;
}

std::vector<RunningHost> InstalledHostProcesses::WaitForEnd(const std::vector<RunningHost>& hosts,
                                                            std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  std::vector<RunningHost> still_running;
  for (const RunningHost& host : hosts) {
    const Held* const held = HeldFor(host);
    if (held == nullptr || WaitForSingleObject(held->process.get(), Left(deadline)) == WAIT_OBJECT_0) {
      continue;
    }
    still_running.push_back(held->host);
    // The request had the same patience, from a moment before the wait, and
    // bounds each message it sends: what it found is known shortly after.
    DWORD code = STILL_ACTIVE;
    if (held->request && WaitForSingleObject(held->request.get(), kRequestReportWait) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(held->request.get(), &code)) {
      log_(L"The request to process " + Number(held->host.process_id) + L" " + DescribeEndRequestResult(code) +
           L".");
    } else if (held->request) {
      log_(L"The request to process " + Number(held->host.process_id) + L" was still sending.");
    }
  }
  return still_running;
}

std::vector<RunningHost> InstalledHostProcesses::EndByForce(const std::vector<RunningHost>& hosts) {
  std::vector<const Held*> ending;
  for (const RunningHost& host : hosts) {
    const Held* const held = HeldFor(host);
    if (held == nullptr) {
      continue;
    }
    if (!TerminateProcess(held->process.get(), kEndedByInstaller)) {
      const DWORD error = GetLastError();
      if (WaitForSingleObject(held->process.get(), 0) != WAIT_OBJECT_0) {
        log_(L"Could not end process " + Number(held->host.process_id) + L" (error " + Number(error) + L").");
      }
    }
    ending.push_back(held);
  }
  const auto deadline = std::chrono::steady_clock::now() + kForcedEndWait;
  std::vector<RunningHost> still_running;
  for (const Held* held : ending) {
    if (WaitForSingleObject(held->process.get(), Left(deadline)) != WAIT_OBJECT_0) {
      still_running.push_back(held->host);
    }
  }
  return still_running;
}

}  // namespace corvane
