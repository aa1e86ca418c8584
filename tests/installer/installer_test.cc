// The package as users get it, run by Wine's msiexec with the Task
// Scheduler model registered as the system's: installed, upgraded, refused
// and removed, also while Corvane runs. installer_cases.sh builds the
// packages and runs this program in a Wine prefix of its own; the
// environment names the packages and the bundles they were made from.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "base/com_apartment_scope.h"
#include "installer/installed_processes.h"
#include "standin/task_scheduler/server/task_scheduler_server.h"
#include "standin/task_scheduler/task_scheduler_model.h"
#include "standin/task_scheduler/task_store_file.h"
#include "standin/task_scheduler/testing/registered_server.h"
#include "tests/installer/installation.h"
#include "tests/autostart/logon_task_shape_data.h"
#include "tests/installer/msi_packages.h"
#include "tests/support/child_process.h"
#include "tests/support/environment.h"
#include "tests/support/host_process.h"
#include "tests/support/squatted_event.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;
using flutter::MethodAnswer;
using standin::DefinitionData;

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

const Package& CurrentPackage() {
  static const Package package = ReadPackage(FromEnvironment("CORVANE_INSTALLER_PACKAGE"));
  return package;
}

const Package& LowerPackage() {
  static const Package package = ReadPackage(FromEnvironment("CORVANE_INSTALLER_LOWER_PACKAGE"));
  return package;
}

// The bundle's package built again: the same version, another product code.
const Package& RebuildPackage() {
  static const Package package = ReadPackage(FromEnvironment("CORVANE_INSTALLER_REBUILD_PACKAGE"));
  return package;
}

// The bundle's package with an action late in the script that fails an
// uninstall given CORVANE_FAIL_LATE=1.
const Package& FailingPackage() {
  static const Package package = ReadPackage(FromEnvironment("CORVANE_INSTALLER_FAILING_PACKAGE"));
  return package;
}

std::wstring Quoted(const std::filesystem::path& path) { return L"\"" + path.native() + L"\""; }

MsiexecRun Install(const Package& package, const std::wstring& properties = L"") {
  return RunMsiexec(L"/i " + Quoted(package.path) + (properties.empty() ? L"" : L" " + properties));
}

MsiexecRun Uninstall(const Package& package, const std::wstring& properties = L"") {
  return RunMsiexec(L"/x " + package.product_code + (properties.empty() ? L"" : L" " + properties));
}

bool LogSays(const MsiexecRun& run, const std::wstring& text) {
  return run.log.find(text) != std::wstring::npos;
}

// The tail of a log, for a failure's report.
std::string LogTail(const MsiexecRun& run) {
  const size_t keep = 6000;
  const std::wstring tail = run.log.size() > keep ? run.log.substr(run.log.size() - keep) : run.log;
  std::string text;
  for (const wchar_t c : tail) {
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return "\n--- msiexec log (end) ---\n" + text;
}

// The files an installation of the bundle holds. corvane.exe is left out:
// the package carries it signed, so its bytes differ; its version stands
// for it.
std::map<std::filesystem::path, std::string> BundleFiles(const char* variable) {
  auto files = FilesBelow(FromEnvironment(variable));
  files.erase("corvane.exe");
  return files;
}

// Every file of the bundle is installed with the same bytes, and the
// installed executable has the package's version.
void ExpectInstalled(const char* bundle_variable, const Package& package) {
  auto installed = FilesBelow(InstallFolder());
  EXPECT_EQ(ExecutableVersion(InstalledExecutable()), package.version);
  EXPECT_EQ(installed.erase("corvane.exe"), 1u) << "corvane.exe is not installed";
  const auto expected = BundleFiles(bundle_variable);
  EXPECT_EQ(installed.size(), expected.size());
  for (const auto& [path, bytes] : expected) {
    const auto found = installed.find(path);
    if (found == installed.end()) {
      ADD_FAILURE() << path << " is not installed";
    } else if (found->second != bytes) {
      ADD_FAILURE() << path << " differs from the bundle's";
    }
  }
}

DefinitionData TaskStarting(const std::wstring& path) {
  DefinitionData task;
  task.principal.run_level = TASK_RUNLEVEL_HIGHEST;
  task.principal.group_id = L"Users";
  task.principal.logon_type = TASK_LOGON_GROUP;
  task.triggers.emplace_back();
  task.actions.emplace_back();
  task.actions[0].path = path;
  task.actions[0].arguments = L"--tray";
  return task;
}

class InstallerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_FALSE(CurrentPackage().product_code.empty()) << "no package in CORVANE_INSTALLER_PACKAGE";
    ASSERT_FALSE(LowerPackage().product_code.empty()) << "no package in CORVANE_INSTALLER_LOWER_PACKAGE";
    ASSERT_FALSE(RebuildPackage().product_code.empty()) << "no package in CORVANE_INSTALLER_REBUILD_PACKAGE";
    ASSERT_FALSE(FailingPackage().product_code.empty()) << "no package in CORVANE_INSTALLER_FAILING_PACKAGE";
    ASSERT_EQ(CurrentPackage().upgrade_code, LowerPackage().upgrade_code);
    ASSERT_EQ(CurrentPackage().upgrade_code, RebuildPackage().upgrade_code);
    ASSERT_EQ(CurrentPackage().version, RebuildPackage().version);
    ASSERT_NE(CurrentPackage().product_code, RebuildPackage().product_code);
  }

  void SetUp() override {
    ASSERT_TRUE(server_.registered());
    RemoveEveryInstallation();
  }

  void TearDown() override { RemoveEveryInstallation(); }

  static void RemoveEveryInstallation() {
    for (const std::wstring& product : InstalledProducts(CurrentPackage().upgrade_code)) {
      RunMsiexec(L"/x " + product);
    }
  }

  // What an installation that Wine's msiexec did not roll back leaves.
  static void RemoveLeftovers() {
    RemoveEveryInstallation();
    std::error_code ignored;
    std::filesystem::remove_all(InstallFolder(), ignored);
    if (const auto shortcut = StartMenuShortcut()) {
      std::filesystem::remove(*shortcut, ignored);
    }
  }

  static std::vector<std::wstring> Installed() { return InstalledProducts(CurrentPackage().upgrade_code); }

  void StoreTask(const std::wstring& name, const DefinitionData& task) {
    standin::TaskSchedulerModel::Create(server_.store())->StoreTask(name, task);
  }

  standin::TaskTable Tasks() const { return standin::ReadTaskStore(server_.store()); }

  const ComApartmentScope apartment_;
  const standin::RegisteredServer server_;
};

TEST_F(InstallerTest, InstallsPerMachineWithShortcutEntryAndAHostThatRuns) {
  const Package& package = CurrentPackage();
  const MsiexecRun run = Install(package);
  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);

  EXPECT_EQ(Installed(), std::vector<std::wstring>{package.product_code});
  EXPECT_EQ(InstalledVersion(package.product_code), package.version);
  ExpectInstalled("CORVANE_INSTALLER_BUNDLE", package);

  const auto shortcut = StartMenuShortcut();
  ASSERT_TRUE(shortcut.has_value()) << "no Start-menu shortcut \"Corvane\"";
  EXPECT_TRUE(SamePath(ShortcutTarget(*shortcut), InstalledExecutable().native()))
      << "the shortcut starts " << ShortcutTarget(*shortcut);

  const auto entry = UninstallEntry(package.product_code);
  ASSERT_TRUE(entry.has_value()) << "no entry among the installed programs";
  EXPECT_EQ(entry->at(L"DisplayName"), L"Corvane");
  EXPECT_EQ(entry->at(L"DisplayVersion"), package.version);
  EXPECT_EQ(entry->at(L"Publisher"), L"Tidewell");
  const std::wstring icon = InstalledIcon(package.product_code);
  EXPECT_TRUE(!icon.empty() && std::filesystem::file_size(icon) > 0) << "no product icon: " << icon;

  // The installed executable runs, and its logon task starts it from here.
  auto host = HostProcess::Start(HostInstall(InstalledExecutable()), {.alone = false});
  ASSERT_TRUE(host);
  EXPECT_NE(host->WaitForWindow(true), nullptr) << "the installed host showed no window";
  const std::string installed = PathToUtf8(InstalledExecutable());
  const MethodAnswer answer = host->CallVpn("set_auto_start", ArgumentMap({{"enable", EncodableValue("1")},
                                                                           {"taskName", EncodableValue("Corvane")},
                                                                           {"appPath", EncodableValue(installed)}}));
  EXPECT_EQ(answer.kind, MethodAnswer::Kind::kSuccess);
  const auto tasks = Tasks();
  const auto task = tasks.find(L"Corvane");
  ASSERT_NE(task, tasks.end()) << "no logon task";
  ASSERT_EQ(task->second.actions.size(), 1u);
  EXPECT_EQ(task->second.actions[0].path, InstalledExecutable().native());
}

TEST_F(InstallerTest, AHigherVersionReplacesTheInstalledOne) {
  ASSERT_EQ(Install(LowerPackage()).exit_code, 0u);

  const MsiexecRun run = Install(CurrentPackage());

  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
  EXPECT_EQ(Installed(), std::vector<std::wstring>{CurrentPackage().product_code});
  ExpectInstalled("CORVANE_INSTALLER_BUNDLE", CurrentPackage());
  EXPECT_TRUE(StartMenuShortcut().has_value());
  EXPECT_FALSE(UninstallEntry(LowerPackage().product_code).has_value());
}

// Windows removes the replaced version with REMOVE=ALL and
// UPGRADINGPRODUCTCODE naming the new one, and then the logon task must
// stay: the new version's executable takes the same path. Wine 8's
// msiexec leaves UPGRADINGPRODUCTCODE out of that removal, so this runs it
// as Windows does.
TEST_F(InstallerTest, TheRemovalThatAnUpgradeMakesKeepsTheLogonTask) {
  ASSERT_EQ(Install(LowerPackage()).exit_code, 0u);
  const DefinitionData task = TaskStarting(InstalledExecutable().native());
  StoreTask(L"Corvane", task);

  const MsiexecRun run = Uninstall(LowerPackage(), L"UPGRADINGPRODUCTCODE=" + CurrentPackage().product_code);

  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
  EXPECT_TRUE(Installed().empty());
  EXPECT_EQ(Tasks(), (standin::TaskTable{{L"Corvane", task}}));
}

// Every build has its own product code: a second build of the same version
// replaces the first rather than being installed beside it.
TEST_F(InstallerTest, ARebuildOfTheSameVersionReplacesTheInstalledOne) {
  ASSERT_EQ(Install(CurrentPackage()).exit_code, 0u);

  const MsiexecRun run = Install(RebuildPackage());

  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
  EXPECT_EQ(Installed(), std::vector<std::wstring>{RebuildPackage().product_code});
  EXPECT_FALSE(UninstallEntry(CurrentPackage().product_code).has_value());
  ExpectInstalled("CORVANE_INSTALLER_BUNDLE", RebuildPackage());

  const MsiexecRun removal = Uninstall(RebuildPackage());

  ASSERT_EQ(removal.exit_code, 0u) << LogTail(removal);
  EXPECT_TRUE(Installed().empty());
  EXPECT_FALSE(std::filesystem::exists(InstallFolder())) << "the install folder is still there";
  EXPECT_FALSE(StartMenuShortcut().has_value());
}

// Wine's msiexec refuses the package as Windows does but keeps the launch
// condition's message out of its log; the package carries it.
TEST_F(InstallerTest, ALowerVersionIsRefusedWithAMessage) {
  ASSERT_EQ(Install(CurrentPackage()).exit_code, 0u);

  const MsiexecRun run = Install(LowerPackage());

  EXPECT_EQ(run.exit_code, kInstallFailure) << LogTail(run);
  EXPECT_EQ(Installed(), std::vector<std::wstring>{CurrentPackage().product_code});
  ExpectInstalled("CORVANE_INSTALLER_BUNDLE", CurrentPackage());
  EXPECT_EQ(LaunchConditionMessage(LowerPackage(), L"NOT WIX_DOWNGRADE_DETECTED"),
            L"A newer version of Corvane is already installed. Setup does not replace it with this older "
            L"version.");
}

TEST_F(InstallerTest, UninstallRemovesEverythingAndTheTasksThatStartTheInstalledExecutable) {
  ASSERT_EQ(Install(CurrentPackage()).exit_code, 0u);
  const std::wstring installed = InstalledExecutable().native();
  std::wstring shouted = installed;
  std::transform(shouted.begin(), shouted.end(), shouted.begin(), ::towupper);
  const DefinitionData other = TaskStarting(L"C:\\Windows\\notepad.exe");
  DefinitionData shared = TaskStarting(installed);
  shared.actions.push_back(other.actions[0]);
  StoreTask(L"Corvane", TaskStarting(installed));
  StoreTask(L"Corvane (earlier name)", TaskStarting(L"\"" + shouted + L"\""));
  // The installer formats a log record, a field's value too: a name with a
  // property in brackets, within braces, would read as its value there.
  StoreTask(L"Corvane {[ProductName]} 1.0", TaskStarting(installed));
  StoreTask(L"Notepad", other);
  StoreTask(L"Tidewell\\Corvane", TaskStarting(installed));
  StoreTask(L"Tidewell\\Corvane and Notepad", shared);

  const MsiexecRun run = Uninstall(CurrentPackage());

  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
  EXPECT_TRUE(Installed().empty());
  EXPECT_FALSE(std::filesystem::exists(InstallFolder())) << "the install folder is still there";
  EXPECT_FALSE(StartMenuShortcut().has_value());
  EXPECT_FALSE(UninstallEntry(CurrentPackage().product_code).has_value());
  EXPECT_EQ(Tasks(), (standin::TaskTable{{L"Notepad", other}, {L"Tidewell\\Corvane and Notepad", shared}}));
  EXPECT_TRUE(LogSays(run, L"RemoveLogonTasks: Removed the logon task \"Corvane\"")) << LogTail(run);
  EXPECT_TRUE(LogSays(run, L"RemoveLogonTasks: Removed the logon task \"Tidewell\\Corvane\"")) << LogTail(run);
  EXPECT_TRUE(LogSays(run, L"RemoveLogonTasks: Removed the logon task \"Corvane {[ProductName]} 1.0\"")) << LogTail(run);
  EXPECT_TRUE(LogSays(run, L"RemoveLogonTasks: The task \"Tidewell\\Corvane and Notepad\" starts " + installed +
                               L" beside another action; it was left in place."))
      << LogTail(run);
}

// The tasks go only when the removal commits: an uninstall that fails after
// the files' removal leaves them. (Windows also rolls
// back the files and the product's registration; Wine's msiexec does not,
// so what it leaves is cleared here.)
TEST_F(InstallerTest, AnUninstallThatFailsLateLeavesTheLogonTasks) {
  ASSERT_EQ(Install(FailingPackage()).exit_code, 0u);
  const DefinitionData task = TaskStarting(InstalledExecutable().native());
  StoreTask(L"Corvane", task);
  StoreTask(L"Tidewell\\Corvane", task);

  const MsiexecRun run = Uninstall(FailingPackage(), L"CORVANE_FAIL_LATE=1");

  EXPECT_EQ(run.exit_code, kInstallFailure) << LogTail(run);
  EXPECT_EQ(Tasks(), (standin::TaskTable{{L"Corvane", task}, {L"Tidewell\\Corvane", task}}));
  RemoveLeftovers();
}

TEST_F(InstallerTest, ATaskThatCannotBeRemovedIsLoggedAndDoesNotBlockTheUninstall) {
  ASSERT_EQ(Install(CurrentPackage()).exit_code, 0u);
  const DefinitionData task = TaskStarting(InstalledExecutable().native());
  StoreTask(L"Corvane", task);
  // Set in this process for what it starts (msiexec, and through it the
  // custom actions' processes).
  const ScopedEnvironment refuse(PathToUtf8(standin::kFailuresVariable), "DeleteTask");

  const MsiexecRun run = Uninstall(CurrentPackage());

  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
  EXPECT_TRUE(Installed().empty());
  EXPECT_FALSE(std::filesystem::exists(InstallFolder()));
  EXPECT_EQ(Tasks(), (standin::TaskTable{{L"Corvane", task}}));
  EXPECT_TRUE(LogSays(run, L"Could not remove the logon task \"Corvane\" (0x80070005)")) << LogTail(run);
}

// The installed corvane.exe started suspended: a host that never ends when
// asked, and has no window to be asked through.
class StuckInstalledProcess {
 public:
  StuckInstalledProcess()
      : process_({.command_line = QuotedCommandLine(InstalledExecutable(), {L"--tray"}),
                  .working_folder = InstallFolder(),
                  .suspended = true}) {
    if (!process_.started()) {
      ADD_FAILURE() << "corvane.exe did not start: " << process_.start_error();
    }
  }

  bool Ended() const { return process_.WaitForExit(std::chrono::milliseconds(0)).has_value(); }
  unsigned long id() const { return process_.id(); }

 private:
  ChildProcess process_;
};

// What the install folder holds, for a failure's report.
std::string Listing() {
  std::string text = "\n--- left in the install folder ---\n";
  for (const auto& [path, bytes] : FilesBelow(InstallFolder())) {
    text += path.string() + "\n";
  }
  return text;
}

// The running processes of the installed executable.
std::vector<unsigned long> InstalledHostsRunning() {
  std::vector<unsigned long> running;
  for (const ProcessSighting& process : ProcessesNamedLike(InstalledExecutable().native()).processes) {
    if (process.image == ProcessImage::kProgram) {
      running.push_back(process.process_id);
    }
  }
  return running;
}

// Waits, bounded, until a host of the installed executable other than
// `earlier` runs and has made its window; its process id, 0 when none did.
unsigned long WaitForAnotherInstalledHost(unsigned long earlier) {
  const auto deadline = std::chrono::steady_clock::now() + kHostPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const unsigned long process : InstalledHostsRunning()) {
      const HWND window = FindHostWindow();
      DWORD owner = 0;
      if (process != earlier && window != nullptr && GetWindowThreadProcessId(window, &owner) != 0 &&
          owner == process) {
        return process;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// Corvane, shown or in the tray, at any window height, ends when the
// installer asks it to and exits with 0; then its files are replaced or
// removed. At 720 logical pixels a WM_CLOSE would only hide it.
TEST_F(InstallerTest, ARunningHostEndsBeforeItsFilesAreReplacedOrRemoved) {
  struct Case {
    const char* what;
    bool upgrade;
    std::vector<std::wstring> arguments;
    int outer_height;
  };
  const Case cases[] = {
      {"upgrade of a shown host", true, {}, 0},
      {"uninstall of a host in the tray", false, {L"--tray"}, 0},
      {"uninstall of a host 720 logical pixels high", false, {}, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveEveryInstallation();
    const Package& before = c.upgrade ? LowerPackage() : CurrentPackage();
    ASSERT_EQ(Install(before).exit_code, 0u);
    auto host = HostProcess::Start(HostInstall(InstalledExecutable()), {.arguments = c.arguments, .alone = false});
    ASSERT_TRUE(host);
    const HWND window = host->WaitForWindow(false);
    ASSERT_NE(window, nullptr);
    if (c.outer_height != 0) {
      // The prefix's DPI is 96: logical pixels are physical ones.
      RECT rect{};
      GetWindowRect(window, &rect);
      SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, c.outer_height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    const MsiexecRun run = c.upgrade ? Install(CurrentPackage()) : Uninstall(CurrentPackage());

    ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
    EXPECT_EQ(host->WaitForExit(std::chrono::milliseconds(0)), 0u) << "the host did not end with 0";
    if (c.upgrade) {
      ExpectInstalled("CORVANE_INSTALLER_BUNDLE", CurrentPackage());
    } else {
      EXPECT_TRUE(LogSays(run, L"Corvane was running; it was asked to close and has ended")) << LogTail(run);
      EXPECT_FALSE(std::filesystem::exists(InstallFolder()));
      // Nothing brings it back after an uninstall.
      EXPECT_EQ(InstalledHostsRunning(), std::vector<unsigned long>{}) << LogTail(run);
    }
  }
}

// Any local user can make an event under the name of the close event the
// hosts once watched (here: owned by this test's user and open to
// everyone). The installer does not depend on it: it asks Corvane in its
// own session, so an uninstall with Corvane running ends it and removes
// its files.
TEST_F(InstallerTest, AnEventSquattingTheCloseEventsNameDoesNotKeepTheUninstallFromEndingCorvane) {
  RemoveLeftovers();
  ASSERT_EQ(Install(CurrentPackage()).exit_code, 0u);
  const UniqueHandle squatted = SquatInstallerCloseEvent();
  ASSERT_TRUE(squatted);
  auto host = HostProcess::Start(HostInstall(InstalledExecutable()), {.arguments = {L"--tray"}, .alone = false});
  ASSERT_TRUE(host);
  ASSERT_NE(host->WaitForWindow(false), nullptr);

  const MsiexecRun run = Uninstall(CurrentPackage());

  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
  EXPECT_EQ(host->WaitForExit(std::chrono::milliseconds(0)), 0u) << "the host did not end with 0";
  EXPECT_TRUE(Installed().empty());
  EXPECT_FALSE(std::filesystem::exists(InstallFolder())) << "the install folder is still there" << Listing()
                                                         << LogTail(run);
}

// Corvane running hidden in the tray, its logon task enabled, and a rebuild
// of the same version installed over it: once the installation has
// committed, exactly one Corvane runs, from the installed files, as a new
// process, hidden; with RESTART_CORVANE=0 none does. Wine's msiexec removes
// the earlier version with a plain REMOVE=ALL, without
// UPGRADINGPRODUCTCODE, so that removal's uninstall-only actions run and
// would delete the logon task, which Windows keeps on an upgrade: the Task
// Scheduler stand-in refuses the deletion during the upgrade, so that the
// task is there as on Windows. Wine has one logon session.
TEST_F(InstallerTest, AnUpgradeStartsCorvaneAgainHiddenWhereItRan) {
  enum class Task { kNone, kLogonTask, kOtherShape };
  struct Case {
    const char* what;
    Task task;
    const wchar_t* properties;
    bool restarted;
    const wchar_t* logged;
  };
  const Case cases[] = {
      {"through its enabled logon task", Task::kLogonTask, L"", true, L"through its logon task"},
      {"without a logon task, as the session's user", Task::kNone, L"", true, L"as the session's user, elevated"},
      // Anyone may register a task that starts corvane.exe, with any
      // principal: the installer does not run it.
      {"a task of another shape is not run: as the session's user", Task::kOtherShape, L"", true,
       L"as the session's user, elevated (no task that starts it is the logon task as Corvane makes it)"},
      {"not with RESTART_CORVANE=0", Task::kLogonTask, L"RESTART_CORVANE=0", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveLeftovers();
    ASSERT_EQ(Install(CurrentPackage()).exit_code, 0u);
    const DefinitionData task = c.task == Task::kLogonTask ? LogonTaskShape(InstalledExecutable().native())
                                                           : TaskStarting(InstalledExecutable().native());
    if (c.task != Task::kNone) {
      StoreTask(L"Corvane", task);
    }
    auto host = HostProcess::Start(HostInstall(InstalledExecutable()), {.arguments = {L"--tray"}, .alone = false});
    ASSERT_TRUE(host);
    ASSERT_NE(host->WaitForWindow(false), nullptr);
    const unsigned long earlier = host->process_id();

    MsiexecRun run;
    {
      const ScopedEnvironment keep_tasks(PathToUtf8(standin::kFailuresVariable), "DeleteTask");
      run = Install(RebuildPackage(), c.properties);
    }

    ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
    EXPECT_EQ(host->WaitForExit(std::chrono::milliseconds(0)), 0u) << "the host did not end with 0";
    EXPECT_EQ(Installed(), std::vector<std::wstring>{RebuildPackage().product_code});
    if (c.task != Task::kNone) {
      EXPECT_EQ(Tasks(), (standin::TaskTable{{L"Corvane", task}}));
    }
    if (!c.restarted) {
      EXPECT_EQ(InstalledHostsRunning(), std::vector<unsigned long>{}) << LogTail(run);
      continue;
    }
    const unsigned long again = WaitForAnotherInstalledHost(earlier);
    ASSERT_NE(again, 0u) << "Corvane was not started again" << LogTail(run);
    EXPECT_EQ(InstalledHostsRunning(), std::vector<unsigned long>{again});
    const HWND window = FindHostWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window)) << "the Corvane started again is not hidden";
    EXPECT_TRUE(LogSays(run, L"RestartCorvane: Started Corvane in session ")) << LogTail(run);
    EXPECT_TRUE(LogSays(run, c.logged)) << LogTail(run);
  }
  RemoveLeftovers();
}

// The installed corvane.exe started with the limited token linked to this
// test's elevated one, suspended: what any user can start, with a
// compatibility layer that runs it as the invoker, to keep it from ever
// ending. Ended, if it still runs, when the test is done with it.
class UnelevatedStuckProcess {
 public:
  UnelevatedStuckProcess() {
    UniqueHandle own;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, own.Receive()) ||
        !GetTokenInformation(own.get(), TokenLinkedToken, &linked, sizeof(linked), &size)) {
      ADD_FAILURE() << "no limited token linked to this test's (error " << GetLastError() << ")";
      return;
    }
    const UniqueHandle limited(linked.LinkedToken);
    std::wstring command_line = Quoted(InstalledExecutable()) + L" --tray";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessAsUserW(limited.get(), InstalledExecutable().c_str(), command_line.data(), nullptr, nullptr,
                              FALSE, CREATE_SUSPENDED, nullptr, InstallFolder().c_str(), &startup, &started)) {
      ADD_FAILURE() << "corvane.exe did not start unelevated (error " << GetLastError() << ")";
      return;
    }
    process_.reset(started.hProcess);
    const UniqueHandle thread(started.hThread);
    id_ = started.dwProcessId;
  }
  ~UnelevatedStuckProcess() {
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.get(), 0);
    }
  }
  UnelevatedStuckProcess(const UnelevatedStuckProcess&) = delete;
  UnelevatedStuckProcess& operator=(const UnelevatedStuckProcess&) = delete;

  bool started() const { return static_cast<bool>(process_); }
  unsigned long id() const { return id_; }
  // Its exit code once it has ended; nothing while it runs.
  std::optional<DWORD> ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(process_.get(), &code)) {
      return std::nullopt;
    }
    return code;
  }

 private:
  UniqueHandle process_;
  unsigned long id_ = 0;
};

// An unelevated corvane.exe is not Corvane at work, and no user may keep
// every upgrade, repair and uninstall from completing with one that never
// ends: asked like any other, it is ended by force once the wait is over,
// and the uninstall completes. (Wine has no integrity levels, yet its
// tokens carry their elevation, which is what the installer reads.)
TEST_F(InstallerTest, AnUnelevatedCorvaneThatNeverEndsIsEndedByForce) {
  RemoveLeftovers();
  ASSERT_EQ(Install(CurrentPackage()).exit_code, 0u);
  UnelevatedStuckProcess stuck;
  ASSERT_TRUE(stuck.started());

  const MsiexecRun run = Uninstall(CurrentPackage(), L"CLOSE_WAIT_SECONDS=3");

  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
  const std::optional<DWORD> code = stuck.ExitCode();
  ASSERT_TRUE(code.has_value()) << "it still runs" << LogTail(run);
  EXPECT_NE(*code, 0u) << "it ended as a host ends when asked";
  EXPECT_TRUE(LogSays(run, L"Ended by force, not elevated and not ended when asked: process " +
                               std::to_wstring(stuck.id())))
      << LogTail(run);
  EXPECT_TRUE(Installed().empty());
  EXPECT_FALSE(std::filesystem::exists(InstallFolder())) << "the install folder is still there" << Listing();
}

// A corvane.exe that does not end when asked (started suspended here, so
// with no window to be asked through) makes the installer stop with a
// message before the installation commits: the process runs on, the logon
// task stays, and nothing is started again. An upgrade stops in the removal
// of the earlier version, which its own package makes with its own wait.
// On Windows that removal and the close are inside the new version's
// transaction and are rolled back with it, before this version's files
// are touched (package_tables.sh shows the order), so the earlier version
// stays installed as it was. Wine's msiexec carries out the standard
// actions as it meets them, runs the custom actions of the script at its
// end and rolls back neither files nor the product's registration, so that
// part cannot be seen here and is not asserted. What Wine leaves of the
// failed upgrade (the earlier version still known as its components'
// client, which no uninstall clears) would keep a later uninstall from
// removing those files: this test comes last.
TEST_F(InstallerTest, AHostThatDoesNotEndStopsTheInstallerBeforeItCommits) {
  struct Case {
    const char* what;
    bool upgrade;
  };
  for (const Case& c : {Case{"upgrade", true}, Case{"uninstall", false}}) {
    SCOPED_TRACE(c.what);
    RemoveLeftovers();
    ASSERT_EQ(Install(LowerPackage()).exit_code, 0u);
    const DefinitionData task = TaskStarting(InstalledExecutable().native());
    StoreTask(L"Corvane", task);
    StuckInstalledProcess stuck;

    const MsiexecRun run = c.upgrade ? Install(CurrentPackage(), L"CLOSE_WAIT_SECONDS=3")
                                     : Uninstall(LowerPackage(), L"CLOSE_WAIT_SECONDS=3");

    EXPECT_EQ(run.exit_code, kInstallFailure) << LogTail(run);
    if (!c.upgrade) {
      EXPECT_TRUE(
          LogSays(run, L"Corvane is still running: it was asked to close but did not end within 3 seconds."))
          << LogTail(run);
      EXPECT_TRUE(LogSays(run, L"found no window of it to ask")) << LogTail(run);
    }
    EXPECT_FALSE(stuck.Ended()) << "the process ended after all";
    EXPECT_EQ(Tasks(), (standin::TaskTable{{L"Corvane", task}}));
    EXPECT_EQ(InstalledHostsRunning(), std::vector<unsigned long>{stuck.id()}) << "something was started again";
  }
  RemoveLeftovers();
}

}  // namespace
}  // namespace corvane::testing
