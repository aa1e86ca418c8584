// The host's first moments: where the libraries it loads come from, a second
// start that hands over without the libraries only the first instance needs,
// a bundle that lacks one of them, and a start that waits in vain for
// another instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/instance_names.h"
#include "base/unique_handle.h"
#include "tests/e2e/host_process.h"
#include "tests/support/debug_string.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;

constexpr char kOptionalLibrary[] = "standin_engine_optional.dll";

std::filesystem::path OptionalLibrarySource() {
  return ExecutableFolder() / "engine-optional" / kOptionalLibrary;
}

// A folder of its own, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& hint) : path_(MakeTempFolder(hint)) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Planted {
  const char* name;
  bool in_working_folder;
  bool in_path_folder;
  bool beside_executable;
};

// The engine loads its optional library by bare name. The host runs
// elevated: a copy in the folder it was started in or along PATH, folders a
// user may write, must never be the one loaded; the one the installer put
// beside the executable is.
TEST(HostStartTest, ALibraryLoadedByNameComesOnlyFromBesideTheExecutable) {
  const Planted cases[] = {
      {"in the working folder", true, false, false},
      {"in a PATH folder", false, true, false},
      {"in both, and beside the executable", true, true, true},
  };
  for (const Planted& each : cases) {
    SCOPED_TRACE(each.name);
    InstallFolder folder;
    TempFolder working("working");
    TempFolder on_path("on-path");
    if (each.in_working_folder) {
      std::filesystem::copy_file(OptionalLibrarySource(), working.path() / kOptionalLibrary);
    }
    if (each.in_path_folder) {
      std::filesystem::copy_file(OptionalLibrarySource(), on_path.path() / kOptionalLibrary);
    }
    if (each.beside_executable) {
      std::filesystem::copy_file(OptionalLibrarySource(), folder.root() / kOptionalLibrary);
    }
    const std::string path = PathToUtf8(on_path.path()) + ";" + ReadEnvironment("PATH").value_or("");

    HostOptions options;
    options.arguments = {L"--tray"};
    options.working_folder = working.path();
    auto host = HostProcess::Start(folder, options, {{"PATH", path}});
    ASSERT_TRUE(host);
    const EncodableValue loaded = host->HelloField("optionalLibrary");
    const auto* loaded_path = std::get_if<std::string>(&loaded);
    ASSERT_NE(loaded_path, nullptr);
    if (each.beside_executable) {
      std::error_code error;
      const std::filesystem::path loaded_file(std::u8string(loaded_path->begin(), loaded_path->end()));
      EXPECT_TRUE(std::filesystem::equivalent(loaded_file, folder.root() / kOptionalLibrary, error))
          << *loaded_path;
    } else {
      EXPECT_EQ(*loaded_path, "");
    }
  }
}

// Only the first instance needs the engine and the plugins. A second start
// calls the app_links plugin's hand-over and nothing else: from a bundle
// that holds only that plugin (and the engine it is built on) it still hands
// over.
TEST(HostStartTest, ASecondStartHandsOverWithoutTheOtherPlugins) {
  InstallFolder first_folder;
  auto first = HostProcess::Start(first_folder, {{L"--tray"}});
  ASSERT_TRUE(first);
  ASSERT_NE(first->WaitForWindow(false), nullptr);

  InstallFolder second_folder;
  for (const auto& entry : std::filesystem::directory_iterator(second_folder.root())) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 11 && name.substr(name.size() - 11) == "_plugin.dll" && name != "app_links_plugin.dll") {
      std::filesystem::remove(entry.path());
    }
  }
  auto second = HostProcess::Start(second_folder, {{L"corvane://connect?server=eu-2"}, false, false});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->WaitForExit(), std::optional<DWORD>(0)) << second_folder.Output();
  const auto link = first->driver().WaitForMessage("standin/app_links", kHostPatience);
  ASSERT_TRUE(link.has_value());
  const std::string bytes(link->message.begin(), link->message.end());
  EXPECT_NE(bytes.find("corvane://connect?server=eu-2"), std::string::npos);
}

// The texts of a message box's static controls, one after the other.
std::string DialogText(HWND dialog) {
  std::string text;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM context) -> BOOL {
        wchar_t class_name[16] = {};
        GetClassNameW(child, class_name, 16);
        if (_wcsicmp(class_name, L"Static") == 0) {
          *reinterpret_cast<std::string*>(context) += WindowText(child);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

// Waits for the first top-level window of a class that a process shows;
// null when none came while it ran.
HWND WaitForWindowOf(HostProcess& host, const wchar_t* class_name,
                     std::chrono::milliseconds limit = kHostPatience) {
  std::vector<HWND> windows;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while ((windows = TopLevelWindowsOf(host.process_id(), class_name)).empty() && host.IsRunning() &&
         std::chrono::steady_clock::now() < deadline) {
    Sleep(20);
  }
  return windows.empty() ? nullptr : windows[0];
}

// The text of a message box, once it has been set.
std::string WaitForDialogText(HWND dialog) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kHostPatience;
  while ((text = DialogText(dialog)).empty() && std::chrono::steady_clock::now() < deadline) {
    Sleep(20);
  }
  return text;
}

// Whether the single-instance mutex is free for another start to take:
// taken by this process and let go again at once.
bool SingleInstanceMutexIsFree() {
  const UniqueHandle mutex(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kSingleInstanceMutexName));
  if (!mutex) {
    return true;
  }
  const DWORD waited = WaitForSingleObject(mutex.get(), 0);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    return false;
  }
  ReleaseMutex(mutex.get());
  return true;
}

// The libraries load once the process knows it is the first instance, not
// before the process starts, so the system's loader says nothing of a
// missing one; the host says which one is missing, or which function of
// it: on its error stream for whoever started it and, unless it was started
// hidden ("--tray", the logon task's start, which nobody would answer), in a
// message box for the user, and ends with 1 once the box is dismissed. While
// the box waits, the start holds nothing that other starts wait for.
TEST(HostStartTest, ABundleWithoutALibraryEndsWithItsNameAndOne) {
  const struct {
    const char* library;
    // Put in the library's place; none: the library is taken away.
    std::filesystem::path replacement;
    std::vector<std::wstring> arguments;
    std::string told;
  } cases[] = {
      {"window_manager_plugin.dll", {}, {}, "the library window_manager_plugin.dll is missing"},
      {"flutter_windows.dll", {}, {}, "the library flutter_windows.dll is missing"},
      // A library that exports none of the plugin's functions.
      {"window_manager_plugin.dll", OptionalLibrarySource(), {},
       "the library window_manager_plugin.dll lacks the function WindowManagerPluginRegisterWithRegistrar"},
      {"window_manager_plugin.dll", {}, {L"--tray"}, "the library window_manager_plugin.dll is missing"},
  };
  for (const auto& each : cases) {
    const bool hidden = !each.arguments.empty();
    SCOPED_TRACE(each.told + (hidden ? ", --tray" : ""));
    InstallFolder folder;
    std::filesystem::remove(folder.root() / each.library);
    if (!each.replacement.empty()) {
      std::filesystem::copy_file(each.replacement, folder.root() / each.library);
    }
    auto host = HostProcess::Start(folder, {each.arguments, false});
    ASSERT_TRUE(host);

    if (hidden) {
      // Nothing to dismiss: it ends by itself, having shown nothing.
      HWND dialog = nullptr;
      const auto deadline = std::chrono::steady_clock::now() + kHostPatience;
      while (dialog == nullptr && host->IsRunning() && std::chrono::steady_clock::now() < deadline) {
        const auto dialogs = TopLevelWindowsOf(host->process_id(), L"#32770");
        dialog = dialogs.empty() ? nullptr : dialogs[0];
        Sleep(20);
      }
      EXPECT_EQ(dialog, nullptr) << "the hidden start showed a message box";
      if (dialog != nullptr) {
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      }
    } else {
      const HWND dialog = WaitForWindowOf(*host, L"#32770");
      ASSERT_NE(dialog, nullptr) << "no message box; the host " << (host->IsRunning() ? "still runs" : "ended")
                                 << "; its output: " << folder.Output();
      // The box may be found before its text is set.
      const std::string text = WaitForDialogText(dialog);
      EXPECT_NE(text.find("Corvane cannot start"), std::string::npos) << text;
      EXPECT_NE(text.find(each.told), std::string::npos) << text;
      EXPECT_TRUE(SingleInstanceMutexIsFree()) << "the start holds the single-instance mutex while its box waits";
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }

    EXPECT_EQ(host->WaitForExit(), std::optional<DWORD>(1));
    const std::string output = folder.Output();
    EXPECT_NE(output.find(each.told), std::string::npos) << output;
  }
}

// What a debugger attached to a running process reads of its debugger
// output, until the process ends or the reader goes.
class DebugOutputOf {
 public:
  explicit DebugOutputOf(DWORD process_id) : reader_([this, process_id] { Read(process_id); }) {}
  ~DebugOutputOf() {
    stop_ = true;
    if (reader_.joinable()) {
      reader_.join();
    }
  }
  DebugOutputOf(const DebugOutputOf&) = delete;
  DebugOutputOf& operator=(const DebugOutputOf&) = delete;

  // Once the process has ended: every line, as ASCII.
  std::vector<std::string> Lines() {
    if (reader_.joinable()) {
      reader_.join();
    }
    return lines_;
  }

 private:
  // Attaching and every wait for an event must come from one thread.
  void Read(DWORD process_id) {
    if (!DebugActiveProcess(process_id)) {
      ADD_FAILURE() << "cannot attach to " << process_id << ": " << GetLastError();
      return;
    }
    DebugSetProcessKillOnExit(FALSE);
    HANDLE process = nullptr;
    for (bool running = true; running && !stop_;) {
      DEBUG_EVENT event{};
      if (!WaitForDebugEvent(&event, 100)) {
        continue;
      }
      DWORD continuation = DBG_CONTINUE;
      CloseDebugEventFiles(event);
      switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
          process = event.u.CreateProcessInfo.hProcess;
          break;
        case EXCEPTION_DEBUG_EVENT:
          // The attach's own breakpoint is the debugger's; any other
          // exception is the process's to handle.
          if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
            continuation = DBG_EXCEPTION_NOT_HANDLED;
          }
          break;
        case OUTPUT_DEBUG_STRING_EVENT: {
          std::string line;
          for (const wchar_t character : ReadDebugString(process, event.u.DebugString).text) {
            if (character != 0) {
              line.push_back(character < 0x80 ? static_cast<char>(character) : '?');
            }
          }
          lines_.push_back(line);
          break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
          running = false;
          break;
        default:
          break;
      }
      ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continuation);
    }
    DebugActiveProcessStop(process_id);
  }

  std::atomic<bool> stop_{false};
  std::vector<std::string> lines_;
  std::thread reader_;
};

// A start that finds the single-instance mutex taken and no window to hand
// over to waits for the other instance; one that waits in vain (here the
// test holds the mutex) says so. A plain start shows a notice while it waits
// and a message box when it gives up; a start with "--tray", the logon
// task's, shows nothing at all. Both tell whoever reads their error stream
// and the debugger, and end with 1.
TEST(HostStartTest, AStartThatWaitsInVainSaysWhyAndEndsWithOne) {
  const UniqueHandle mutex(CreateMutexW(nullptr, TRUE, kSingleInstanceMutexName));
  ASSERT_TRUE(mutex);
  ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "another Corvane runs";
  InstallFolder plain_folder;
  InstallFolder tray_folder;
  auto plain = HostProcess::Start(plain_folder, {{}, false, false});
  auto tray = HostProcess::Start(tray_folder, {{L"--tray"}, false, false});
  ASSERT_TRUE(plain && tray);
  DebugOutputOf plain_debugger(plain->process_id());
  DebugOutputOf tray_debugger(tray->process_id());

  const HWND notice = WaitForWindowOf(*plain, L"Static");
  ASSERT_NE(notice, nullptr) << "no notice; the start " << (plain->IsRunning() ? "still runs" : "ended");
  EXPECT_NE(WindowText(notice).find("Corvane opens in a moment"), std::string::npos) << WindowText(notice);

  // Both give up after their patience, 30 seconds; the hidden one, which
  // would wait for a box to be dismissed, must end by itself.
  bool tray_showed_something = false;
  HWND dialog = nullptr;
  const auto deadline = std::chrono::steady_clock::now() + 3 * kHostPatience;
  while ((tray->IsRunning() || dialog == nullptr) && plain->IsRunning() && std::chrono::steady_clock::now() < deadline) {
    tray_showed_something = tray_showed_something || !TopLevelWindowsOf(tray->process_id(), L"Static").empty() ||
                            !TopLevelWindowsOf(tray->process_id(), L"#32770").empty();
    if (dialog == nullptr) {
      const auto dialogs = TopLevelWindowsOf(plain->process_id(), L"#32770");
      dialog = dialogs.empty() ? nullptr : dialogs[0];
    }
    Sleep(20);
  }
  EXPECT_FALSE(tray_showed_something) << "the hidden start showed a window";
  EXPECT_EQ(tray->WaitForExit(std::chrono::milliseconds(0)), std::optional<DWORD>(1));
  ASSERT_NE(dialog, nullptr) << "no message box; the start " << (plain->IsRunning() ? "still runs" : "ended");
  const std::string text = WaitForDialogText(dialog);
  EXPECT_NE(text.find("Corvane did not open"), std::string::npos) << text;
  EXPECT_NE(text.find("30 seconds"), std::string::npos) << text;
  EXPECT_FALSE(IsWindow(notice)) << "the notice stayed beside the message box";
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(plain->WaitForExit(), std::optional<DWORD>(1));
  const std::string why = "Corvane did not open: another Corvane";
  for (auto [folder, debugger] : {std::pair{&plain_folder, &plain_debugger}, std::pair{&tray_folder, &tray_debugger}}) {
    const std::string output = folder->Output();
    EXPECT_TRUE(output.rfind(why, 0) == 0 || output.find("\n" + why) != std::string::npos)
        << "no line on the error stream: " << output;
    const auto lines = debugger->Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&why](const std::string& line) { return line.rfind(why, 0) == 0; }))
        << "nothing to a debugger: " << ::testing::PrintToString(lines);
  }
}

// Another kind of object under the single-instance mutex's name keeps every
// start from making its lock: the start says so and ends with 1 at once.
TEST(HostStartTest, AStartThatCannotMakeItsLockSaysWhy) {
  const UniqueHandle squatter(CreateEventW(nullptr, TRUE, FALSE, kSingleInstanceMutexName));
  ASSERT_TRUE(squatter);
  InstallFolder folder;
  auto host = HostProcess::Start(folder, {{L"--tray"}, false, false});
  ASSERT_TRUE(host);
  EXPECT_EQ(host->WaitForExit(), std::optional<DWORD>(1));
  EXPECT_NE(folder.Output().find("Corvane did not open: it cannot make the lock"), std::string::npos)
      << folder.Output();
}

}  // namespace
}  // namespace corvane::testing
