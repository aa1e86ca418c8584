// The installed corvane.exe, started as the user starts it and driven
// through the engine driver, as the end-to-end tests drive a bundle.
#ifndef CORVANE_TESTS_INSTALLER_INSTALLED_HOST_H_
#define CORVANE_TESTS_INSTALLER_INSTALLED_HOST_H_

#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flutter/encodable_value.h"
#include "standin/flutter/testing/engine_driver_client.h"
#include "standin/flutter/testing/method_answer.h"

namespace corvane::testing {

inline constexpr std::chrono::seconds kHostPatience{30};

class InstalledHost {
 public:
  // Starts `executable` from its folder with the engine driver on and
  // connects to it; null (and a test failure) when that did not work.
  static std::unique_ptr<InstalledHost> Start(const std::filesystem::path& executable,
                                              const std::vector<std::wstring>& arguments = {});

  InstalledHost() = default;
  // Ends the process if it still runs.
  ~InstalledHost();

  InstalledHost(const InstalledHost&) = delete;
  InstalledHost& operator=(const InstalledHost&) = delete;

  // This process's window of the host's class, once it exists (and, when
  // asked, is visible); null when it never did.
  HWND WaitForWindow(bool visible, std::chrono::milliseconds limit = kHostPatience);
  // The exit code once the process has ended within `limit`.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds limit = kHostPatience);

  flutter::MethodAnswer Call(const std::string& channel, const std::string& method,
                             flutter::EncodableValue arguments = flutter::EncodableValue());

 private:
  HANDLE process_ = nullptr;
  DWORD process_id_ = 0;
  std::filesystem::path output_folder_;
  std::unique_ptr<flutter::EngineDriverClient> driver_;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_INSTALLER_INSTALLED_HOST_H_
