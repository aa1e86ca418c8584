#include "tests/e2e/host_process.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/instance_names.h"
#include "flutter/standard_method_codec.h"
#include "tests/support/driver_port.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

// What the host needs beside it, as tools/build lays the bundle out.
const char* const kBundleFiles[] = {
    "corvane.exe",
    "flutter_windows.dll",
    "app-op.dll",
    "app_links_plugin.dll",
    "connectivity_plus_plugin.dll",
    "flutter_secure_storage_windows_plugin.dll",
    "permission_handler_windows_plugin.dll",
    "screen_retriever_plugin.dll",
    "tray_manager_plugin.dll",
    "url_launcher_windows_plugin.dll",
    "window_manager_plugin.dll",
    "windows_notification_plugin.dll",
};

std::wstring QuoteArgument(const std::wstring& argument) {
  // Quoted so that CommandLineToArgvW gives the argument back as it is;
  // none of the tests' arguments hold quotes or trailing backslashes.
  return L"\"" + argument + L"\"";
}

std::filesystem::path& BundleSource() {
  static std::filesystem::path source;
  return source;
}

}  // namespace

void InstallFolder::SetBundleSource(std::filesystem::path folder) {
  BundleSource() = std::move(folder);
}

InstallFolder::InstallFolder() : root_(MakeTempFolder("install")) {
  const auto source = BundleSource().empty() ? ExecutableFolder() : BundleSource();
  for (const char* file : kBundleFiles) {
    std::filesystem::copy_file(source / file, root_ / file);
  }
  std::filesystem::copy(source / "data", root_ / "data", std::filesystem::copy_options::recursive);
}

InstallFolder::~InstallFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void InstallFolder::RemoveData() {
  std::filesystem::remove_all(root_ / "data");
}

void InstallFolder::UseCoreVariant(const std::string& variant) {
  std::filesystem::copy_file(ExecutableFolder() / "sim-variants" / variant / "app-op.dll", root_ / "app-op.dll",
                             std::filesystem::copy_options::overwrite_existing);
}

std::unique_ptr<HostProcess> HostProcess::Start(const InstallFolder& folder, const HostOptions& options,
                                                const HostEnvironment& environment) {
  // A host of an earlier test that is still going away would take this
  // start for a second one.
  if (options.alone && !WaitUntilNoHost()) {
    ADD_FAILURE() << "a host of an earlier start is still there: "
                  << (FindHostWindow() != nullptr ? "its window" : "its single-instance mutex");
    return nullptr;
  }
  auto driver_port = std::make_unique<DriverPort>();
  HostEnvironment variables = driver_port->Environment();
  variables.emplace_back("APP_OP_SIM_JOURNAL", PathToUtf8(folder.journal()));
  variables.insert(variables.end(), environment.begin(), environment.end());
  const std::vector<ScopedEnvironment> scoped = ScopedEnvironments(variables);

  std::wstring command_line = QuoteArgument(folder.executable().native());
  for (const auto& argument : options.arguments) {
    command_line += L" " + QuoteArgument(argument);
  }

  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE output = CreateFileW(folder.output().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION info{};
  const std::filesystem::path& working_folder =
      options.working_folder.empty() ? folder.root() : options.working_folder;
  const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      working_folder.c_str(), &startup, &info);
  CloseHandle(output);
  if (!started) {
    ADD_FAILURE() << "corvane.exe did not start: " << GetLastError();
    return nullptr;
  }
  CloseHandle(info.hThread);

  auto host = std::make_unique<HostProcess>();
  host->process_ = info.hProcess;
  host->process_id_ = info.dwProcessId;
  host->driver_port_ = std::move(driver_port);
  if (options.connect_driver && !host->Reconnect()) {
    return nullptr;
  }
  return host;
}

bool HostProcess::Reconnect() {
  driver_.reset();
  if (port_ == 0) {
    // Written by the engine once it listens; a host that ended first never
    // writes it.
    const auto deadline = std::chrono::steady_clock::now() + kHostPatience;
    std::optional<uint16_t> port;
    while (!(port = driver_port_->Wait(std::chrono::milliseconds(100))) && IsRunning() &&
           std::chrono::steady_clock::now() < deadline) {
    }
    if (!port) {
      const auto code = WaitForExit(std::chrono::milliseconds(0));
      ADD_FAILURE() << "the engine never said which port its driver listens on; the host "
                    << (code ? "ended with " + std::to_string(*code) : std::string("still runs"));
      return false;
    }
    port_ = *port;
  }
  driver_ = flutter::EngineDriverClient::Connect(port_, kHostPatience);
  if (!driver_) {
    const auto code = WaitForExit(std::chrono::milliseconds(0));
    ADD_FAILURE() << "the engine driver never answered; the host "
                  << (code ? "ended with " + std::to_string(*code) : std::string("still runs"));
    return false;
  }
  const auto hello = driver_->WaitForHello(kHostPatience);
  if (!hello) {
    ADD_FAILURE() << "the engine never said hello";
    return false;
  }
  hello_ = *hello;
  return true;
}

flutter::EncodableValue HostProcess::HelloField(const std::string& key) const {
  const auto found = hello_.find(flutter::EncodableValue(key));
  if (found == hello_.end()) {
    ADD_FAILURE() << "the hello has no \"" << key << "\"";
    return flutter::EncodableValue();
  }
  return found->second;
}

void HostProcess::ExpectEveryCallAnsweredOnce() {
  if (!driver_) {
    ADD_FAILURE() << "no engine driver connection to ask for the answers";
    return;
  }
  const auto faults = driver_->WaitForAnswerFaults(kHostPatience);
  if (!faults) {
    ADD_FAILURE() << "the engine did not say how its calls were answered";
    return;
  }
  EXPECT_EQ(faults->second_answers, 0) << "calls answered more than once";
  EXPECT_EQ(faults->unanswered_results, 0) << "results destroyed without an answer";
}

HostProcess::~HostProcess() {
  if (driver_ && process_ != nullptr && IsRunning()) {
    ExpectEveryCallAnsweredOnce();
  }
  driver_.reset();
  if (process_ != nullptr) {
    if (IsRunning()) {
      TerminateProcess(process_, 99);
      WaitForSingleObject(process_, static_cast<DWORD>(std::chrono::milliseconds(kHostPatience).count()));
    }
    CloseHandle(process_);
  }
}

std::optional<DWORD> HostProcess::WaitForExit(std::chrono::milliseconds limit) {
  if (WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

bool HostProcess::IsRunning() const {
  return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

HWND HostProcess::WaitForWindow(bool visible, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    HWND window = nullptr;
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

flutter::MethodAnswer HostProcess::Call(const std::string& channel,
                                        const std::string& method,
                                        flutter::EncodableValue arguments) {
  if (!driver_) {
    ADD_FAILURE() << "no engine driver connection for " << method;
    return {};
  }
  const uint32_t id = driver_->Send(channel, flutter::EncodeStandardMethodCall(method, std::move(arguments)));
  const auto reply = driver_->WaitForReply(id, kHostPatience);
  if (!reply) {
    ADD_FAILURE() << "no answer to " << method;
    return {};
  }
  return flutter::DecodeStandardMethodAnswer(*reply);
}

flutter::MethodAnswer HostProcess::CallVpn(const std::string& method, flutter::EncodableValue arguments) {
  return Call("com.tidewell.app/vpn", method, std::move(arguments));
}

HWND FindHostWindow() {
  return FindWindowW(kWindowClassName, nullptr);
}

bool SingleInstanceMutexExists() {
  const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kSingleInstanceMutexName);
  if (mutex == nullptr) {
    return false;
  }
  CloseHandle(mutex);
  return true;
}

bool WaitUntilNoHost(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (FindHostWindow() != nullptr || SingleInstanceMutexExists()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace corvane::testing
