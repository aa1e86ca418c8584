#include "tests/support/child_process.h"

#include <fstream>
#include <sstream>

#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

// How long an ended process may take to go.
constexpr std::chrono::seconds kEndPatience{30};

}  // namespace

std::wstring QuotedCommandLine(const std::filesystem::path& program, const std::vector<std::wstring>& arguments) {
  std::wstring command_line = L"\"" + program.native() + L"\"";
  for (const std::wstring& argument : arguments) {
    command_line += L" \"" + argument + L"\"";
  }
  return command_line;
}

ChildProcess::ChildProcess(const ProcessLaunch& launch) : output_(launch.output) {
  if (output_.empty()) {
    own_output_folder_ = MakeTempFolder("process-output");
    output_ = own_output_folder_ / "output.txt";
  }
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const UniqueHandle output(CreateFileW(output_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inheritable, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  PROCESS_INFORMATION info{};
  std::wstring command_line = launch.command_line;
  // Inherited from this process, which holds them only while it starts.
  const std::vector<ScopedEnvironment> variables = ScopedEnvironments(launch.environment);
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, launch.suspended ? CREATE_SUSPENDED : 0,
                      nullptr, launch.working_folder.empty() ? nullptr : launch.working_folder.c_str(), &startup,
                      &info)) {
    start_error_ = GetLastError();
    return;
  }
  const UniqueHandle thread(info.hThread);
  process_.reset(info.hProcess);
  id_ = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (IsRunning()) {
    TerminateProcess(process_.get(), 99);
    WaitForSingleObject(process_.get(), static_cast<DWORD>(std::chrono::milliseconds(kEndPatience).count()));
  }
  process_.reset();
  if (!own_output_folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(own_output_folder_, ignored);
  }
}

std::optional<DWORD> ChildProcess::WaitForExit(std::chrono::milliseconds limit) const {
  if (!process_ || WaitForSingleObject(process_.get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

bool ChildProcess::IsRunning() const {
  return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

std::string ReadOutputFile(const std::filesystem::path& file_path) {
  std::ifstream file(file_path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace corvane::testing
