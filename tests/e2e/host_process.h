// Starts the real corvane.exe from an install folder of its own and drives it
// as the user interface and the system would: through the engine driver and
// through window messages from this, a second, process.
#ifndef CORVANE_TESTS_E2E_HOST_PROCESS_H_
#define CORVANE_TESTS_E2E_HOST_PROCESS_H_

#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flutter/encodable_value.h"
#include "standin/flutter/testing/engine_driver_client.h"
#include "standin/flutter/testing/method_answer.h"
#include "tests/support/driver_port.h"

namespace corvane::testing {

inline constexpr std::chrono::seconds kHostPatience{30};

// A copy of the bundle in a fresh folder, as the user's install folder would
// be, so a test may change it (take data/ away) without touching others.
// The files come from the build's bin folder unless SetBundleSource named
// another folder laid out the same way (build/bundle, as users get it).
class InstallFolder {
 public:
  InstallFolder();
  ~InstallFolder();

  InstallFolder(const InstallFolder&) = delete;
  InstallFolder& operator=(const InstallFolder&) = delete;

  static void SetBundleSource(std::filesystem::path folder);

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path executable() const { return root_ / "corvane.exe"; }
  std::filesystem::path journal() const { return root_ / "core-journal.txt"; }
  std::filesystem::path output() const { return root_ / "host-output.txt"; }

  void RemoveData();
  // Puts a variant of the simulated core (a folder under sim-variants) in
  // place of the bundle's.
  void UseCoreVariant(const std::string& variant);

 private:
  std::filesystem::path root_;
};

struct HostOptions {
  std::vector<std::wstring> arguments;
  bool connect_driver = true;
  // Whether to wait until no other host's window is left before starting:
  // false for a start that is meant to meet a running host.
  bool alone = true;
  // The folder the host starts in; empty: its install folder, as Explorer
  // starts it.
  std::filesystem::path working_folder{};
};

// Variables set in the host's environment only, for the simulated core and
// the stand-ins to read.
using HostEnvironment = std::vector<std::pair<std::string, std::string>>;

class HostProcess {
 public:
  // Starts the host from `folder` with the driver port and the core's
  // journal set; connects to the driver unless told not to. Null, with the
  // failure reported, when the host did not start or its driver never
  // answered.
  static std::unique_ptr<HostProcess> Start(const InstallFolder& folder, const HostOptions& options = {},
                                            const HostEnvironment& environment = {});

  HostProcess() = default;
  // Ends the process if it still runs; before that, fails the test when the
  // engine saw an answer given twice or a result destroyed unanswered.
  ~HostProcess();

  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // The exit code once the process has ended within `limit`.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds limit = kHostPatience);
  bool IsRunning() const;

  // The top-level window of this process, once it exists (and, when asked,
  // is visible).
  HWND WaitForWindow(bool visible, std::chrono::milliseconds limit = kHostPatience);

  // A new connection to the engine driver, with a new hello: the first one
  // can come before the window has registered its plugins. False, with the
  // failure reported, when none came.
  bool Reconnect();

  flutter::EngineDriverClient& driver() { return *driver_; }
  const flutter::EncodableMap& hello() const { return hello_; }
  // One entry of the hello; null, with the failure reported, when missing.
  flutter::EncodableValue HelloField(const std::string& key) const;

  // Fails the test when the engine counted any answer that went wrong.
  void ExpectEveryCallAnsweredOnce();

  // A method call on a channel through the engine driver, and its answer.
  flutter::MethodAnswer Call(const std::string& channel,
                             const std::string& method,
                             flutter::EncodableValue arguments = flutter::EncodableValue());
  flutter::MethodAnswer CallVpn(const std::string& method,
                                flutter::EncodableValue arguments = flutter::EncodableValue());

  DWORD process_id() const { return process_id_; }
  HANDLE handle() const { return process_; }

 private:
  HANDLE process_ = nullptr;
  DWORD process_id_ = 0;
  std::unique_ptr<DriverPort> driver_port_;
  uint16_t port_ = 0;  // known once the engine has said
  std::unique_ptr<flutter::EngineDriverClient> driver_;
  flutter::EncodableMap hello_;
};

// The top-level window of the window class the host registers, in any
// process; null when there is none.
HWND FindHostWindow();

// Whether the single-instance mutex exists, that is whether a host process
// (or this one) holds it.
bool SingleInstanceMutexExists();

// Waits until no host is left at all: no window of its class and no
// single-instance mutex, which outlives the window while a host ends.
bool WaitUntilNoHost(std::chrono::milliseconds limit = kHostPatience);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_E2E_HOST_PROCESS_H_
