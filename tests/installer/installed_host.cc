/*
 * Start launches the executable, connects to its engine driver and hands the host over only after
 * the driver's hello; on failure it records a test failure and returns null. Call then talks to
 * the host through that driver, while WaitForWindow and WaitForExit watch it from outside by
 * process id and handle. The destructor ends a host that is still running and then clears its
 * output.
 */
#include "tests/installer/installed_host.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/instance_names.h"
#include "tests/support/driver_port.h"
#include "tests/support/environment.h"

namespace corvane::testing {
std::unique_ptr<InstalledHost> InstalledHost::Start(const std::filesystem::path& executable,
                                                    const std::vector<std::wstring>& arguments) {
  const DriverPort driver_port;
  // CreateProcessW below gets no environment block, so the child inherits this process's
  // variables; these have to be set before it starts.
  const std::vector<ScopedEnvironment> driver_variables = ScopedEnvironments(driver_port.Environment());
  // The command line also names the program, so its path is quoted: a space as in "Program Files"
  // would otherwise split it.
  std::wstring command_line = L"\"" + executable.native() + L"\"";
  for (const std::wstring& argument : arguments) {
    command_line += L" \"" + argument + L"\"";
  }
  // Its output goes to a file, never to the pipe the tests' output goes to.
  std::filesystem::path output_folder = MakeTempFolder("host-output");
  const std::filesystem::path output_file = output_folder / "output.txt";
  // The child can use the file as its output only if the handle is inheritable and CreateProcessW
  // is told to inherit handles.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE output = CreateFileW(output_file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      executable.parent_path().c_str(), &startup, &info);
  // The child has its own inherited handle by now. Closing this one before the check covers a
  // failed start as well.
  CloseHandle(output);
  if (!started) {
    ADD_FAILURE() << "the installed corvane.exe did not start: " << GetLastError();
    return nullptr;
  }
  CloseHandle(info.hThread);
  // From here on the host owns the process and the folder, so the failure return below cleans up
  // through the destructor.
  auto host = std::make_unique<InstalledHost>();
  host->process_ = info.hProcess;
  host->process_id_ = info.dwProcessId;
  host->output_folder_ = std::move(output_folder);
  const std::optional<uint16_t> port = driver_port.Wait(kHostPatience);
  // The full patience is given to each step in turn, so a slow start can take longer than
  // kHostPatience in total.
  host->driver_ = port ? flutter::EngineDriverClient::Connect(*port, kHostPatience) : nullptr;
  if (!host->driver_ || !host->driver_->WaitForHello(kHostPatience)) {
    ADD_FAILURE() << "the installed host's engine driver never answered";
    return nullptr;
  }
  return host;
}

InstalledHost::~InstalledHost() {
  driver_.reset();
  if (process_ != nullptr) {
    // A zero wait only asks whether the process is still running; one that has already exited is
    // not terminated.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_, 99);
      // TerminateProcess does not wait for the end. The output file was opened without delete
      // sharing, so the folder can be removed only once the process has let go of it.
      WaitForSingleObject(process_, static_cast<DWORD>(std::chrono::milliseconds(kHostPatience).count()));
    }
    CloseHandle(process_);
  }
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(output_folder_, ignored);
}

// Scans at least once, even with a zero limit. With 50 ms and 20 ms pauses the scans fall at about
// 0, 20 and 40 ms. Passing false for `visible` accepts hidden and visible windows alike.
HWND InstalledHost::WaitForWindow(bool visible, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    HWND window = nullptr;
    // Each search continues after the previous window, so windows of the same class that belong to
    // other processes are passed over.
    while ((window = FindWindowExW(nullptr, window, kWindowClassName, nullptr)) != nullptr) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == process_id_ && (!visible || IsWindowVisible(window))) {
        return window;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return nullptr;
}

// The open handle keeps the exit code readable after the process has ended. A timeout gives
// nullopt and leaves the host running.
std::optional<DWORD> InstalledHost::WaitForExit(std::chrono::milliseconds limit) {
  if (WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

// The id from Send picks out the reply to this very call. Without a reply the test is marked
// failed but continues with a default answer.
flutter::MethodAnswer InstalledHost::Call(const std::string& channel, const std::string& method,
                                          flutter::EncodableValue arguments) {
  const uint32_t id = driver_->Send(channel, flutter::EncodeStandardMethodCall(method, std::move(arguments)));
  const auto reply = driver_->WaitForReply(id, kHostPatience);
  if (!reply) {
    ADD_FAILURE() << "no answer to " << method;
    return {};
  }
  return flutter::DecodeStandardMethodAnswer(*reply);
}

}  // namespace corvane::testing
