#include "installer/session_restarts.h"

#include <algorithm>
#include <thread>

#include "autostart/logon_task.h"
#include "autostart/logon_task_shape.h"
#include "installer/installed_processes.h"
#include "installer/token_start.h"

namespace corvane {
namespace {

using Microsoft::WRL::ComPtr;

// TASK_RUN_FLAGS' TASK_RUN_USE_SESSION_ID ("IRegisteredTask::RunEx"), which
// MinGW-w64's taskschd.h lacks.
constexpr LONG kRunUseSessionId = 0x4;

// Whether the task may be run now: enabled, and allowed to start on demand.
// What cannot be read counts against it: the token remains.
bool Runnable(IRegisteredTask* task) {
  VARIANT_BOOL enabled = VARIANT_FALSE;
  VARIANT_BOOL on_demand = VARIANT_FALSE;
  ComPtr<ITaskDefinition> definition;
  ComPtr<ITaskSettings> settings;
  return SUCCEEDED(task->get_Enabled(&enabled)) && enabled != VARIANT_FALSE &&
         SUCCEEDED(task->get_Definition(&definition)) && SUCCEEDED(definition->get_Settings(&settings)) &&
         SUCCEEDED(settings->get_AllowDemandStart(&on_demand)) && on_demand != VARIANT_FALSE;
}

std::wstring FolderOf(const std::wstring& program) {
  const size_t slash = program.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : program.substr(0, slash);
}

bool OfItsShape(IRegisteredTask* task, const std::wstring& program) {
  ComPtr<ITaskDefinition> definition;
  return SUCCEEDED(task->get_Definition(&definition)) && HasLogonTaskShape(definition.Get(), program);
}

bool RunsIn(unsigned long session, const std::wstring& program) {
  const std::vector<ProcessSighting> running = ProcessesNamedLike(program).processes;
  return std::any_of(running.begin(), running.end(), [&](const ProcessSighting& process) {
    return process.session_id == session && process.image == ProcessImage::kProgram;
  });
}

// How often the restart looks for the Corvane a run of the task started.
constexpr std::chrono::milliseconds kAppearancePoll{250};

}  // namespace

SessionRestarts::SessionRestarts(std::wstring program, InstallerLog log)
    : program_(std::move(program)), log_(std::move(log)) {}

SessionNow SessionRestarts::Look(unsigned long session, const std::vector<unsigned long>& noted_processes) {
  const std::vector<ProcessSighting> running = ProcessesNamedLike(program_).processes;
  SessionNow now;
  now.corvane_runs = RunsIn(session, program_);
  now.noted_run_as_another_program =
      !noted_processes.empty() &&
      std::all_of(noted_processes.begin(), noted_processes.end(), [&](unsigned long noted) {
        return std::any_of(running.begin(), running.end(), [&](const ProcessSighting& process) {
          return process.process_id == noted && process.image == ProcessImage::kOther;
        });
      });
  return now;
}

LogonTaskState SessionRestarts::LogonTask() {
  connection_ = OpenRootFolder();
  if (!connection_.opened()) {
    log_(std::wstring(L"Could not reach the Task Scheduler: ") + WhatStoppedTheConnection(connection_.outcome) +
         L"; no logon task is run.");
    return LogonTaskState::kNone;
  }
  const ProgramTasks tasks = FindTasksStartingProgram(connection_.folder, program_, log_);
  bool of_its_shape = false;
  for (const ProgramTask& found : tasks.only_program) {
    if (!OfItsShape(found.task.Get(), program_)) {
      log_(L"The task " + Quoted(found.path) + L" starts " + program_ +
           L" but is not the logon task as Corvane makes it; it is not run.");
      continue;
    }
    of_its_shape = true;
    if (Runnable(found.task.Get())) {
      log_(L"Runs the logon task " + Quoted(found.path) + L".");
      task_ = found.task;
      return LogonTaskState::kRunnable;
    }
  }
  if (of_its_shape) {
    return LogonTaskState::kNotRunnable;
  }
  return tasks.only_program.empty() ? LogonTaskState::kNone : LogonTaskState::kNoneOfItsShape;
}

std::wstring SessionRestarts::SessionUser(unsigned long session) { return corvane::SessionUser(session); }

bool SessionRestarts::CorvaneAppears(unsigned long session) {
  const auto deadline = std::chrono::steady_clock::now() + kAppearanceWait;
  while (!RunsIn(session, program_)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kAppearancePoll);
  }
  return true;
}

HRESULT SessionRestarts::RunLogonTask(unsigned long session) {
  if (!task_) {
    return E_UNEXPECTED;
  }
  VARIANT no_parameters;
  VariantInit(&no_parameters);
  run_.Reset();
  return task_->RunEx(no_parameters, kRunUseSessionId, static_cast<LONG>(session), nullptr, run_.GetAddressOf());
}

void SessionRestarts::StopLogonTaskRun(unsigned long session) {
  if (!run_) {
    return;
  }
  const ComPtr<IRunningTask> run = std::move(run_);
  const HRESULT stopped = run->Stop();
  if (FAILED(stopped)) {
    log_(L"Could not stop the logon task's run in session " + std::to_wstring(session) + L" (" +
         ResultCode(stopped) + L").");
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + kStopWait;
  TASK_STATE state = TASK_STATE_RUNNING;
  while (SUCCEEDED(run->Refresh()) && SUCCEEDED(run->get_State(&state)) && state == TASK_STATE_RUNNING &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kAppearancePoll);
  }
}

DWORD SessionRestarts::StartAsSessionUser(unsigned long session) {
  const TokenResult token = ElevatedSessionToken(session);
  if (!token.token) {
    return token.error;
  }
  const StartResult started = StartWithToken(token.token.get(), program_, L"\"" + program_ + L"\" " + kTrayArgument,
                                             FolderOf(program_), JobBreakaway::kAskToLeave);
  if (!started.process) {
    log_(L"Could not start Corvane in session " + std::to_wstring(session) + L": " + started.failed_step + L".");
    return started.error;
  }
  if (started.stayed_in_job) {
    log_(L"The installer's job does not let Corvane leave it; Corvane in session " + std::to_wstring(session) +
         L" runs inside it.");
  }
  return ERROR_SUCCESS;
}

}  // namespace corvane
