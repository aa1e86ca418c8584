// A process a test starts and owns. Its output goes to a file, never to the
// test's own streams: a pipe that it, or a process it starts, keeps open
// would hold up whoever reads the test's output.
#ifndef CORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_
#define CORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/unique_handle.h"

namespace corvane::testing {

struct ProcessLaunch {
  std::wstring command_line{};
  // Empty: this process's.
  std::filesystem::path working_folder{};
  // Set in its environment only (UTF-8).
  std::vector<std::pair<std::string, std::string>> environment{};
  // Its output and errors are appended there; empty: to a file of its own,
  // removed with it.
  std::filesystem::path output{};
  // Started but never run, for a process that must not end when asked.
  bool suspended = false;
};

// `program` and each argument, quoted so that the program's
// CommandLineToArgvW gives them back as they are; none of the tests'
// arguments holds a quote or ends in a backslash.
std::wstring QuotedCommandLine(const std::filesystem::path& program, const std::vector<std::wstring>& arguments);

// The text a process's output file holds so far; empty when there is none.
std::string ReadOutputFile(const std::filesystem::path& file);

class ChildProcess {
 public:
  explicit ChildProcess(const ProcessLaunch& launch);
  // Ends it (exit code 99) if it still runs and waits for that, bounded.
  ~ChildProcess();

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return static_cast<bool>(process_); }
  // The system's error when it did not start.
  DWORD start_error() const { return start_error_; }

  // The exit code once it has ended within `limit`.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds limit) const;
  bool IsRunning() const;
  // What it has written so far (with whatever else went to the same file).
  std::string Output() const { return ReadOutputFile(output_); }

  HANDLE handle() const { return process_.get(); }
  DWORD id() const { return id_; }

 private:
  UniqueHandle process_;
  DWORD id_ = 0;
  DWORD start_error_ = ERROR_SUCCESS;
  std::filesystem::path output_;
  std::filesystem::path own_output_folder_;
};

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_
