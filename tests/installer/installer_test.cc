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
#include <set>
#include <string>

#include "base/com_apartment_scope.h"
#include "standin/task_scheduler/server/task_scheduler_server.h"
#include "standin/task_scheduler/task_scheduler_model.h"
#include "standin/task_scheduler/task_store_file.h"
#include "standin/task_scheduler/testing/registered_server.h"
#include "tests/installer/installation.h"
#include "tests/installer/installed_host.h"
#include "tests/installer/msi_packages.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

using flutter::EncodableMap;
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
    ASSERT_EQ(CurrentPackage().upgrade_code, LowerPackage().upgrade_code);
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
  auto host = InstalledHost::Start(InstalledExecutable());
  ASSERT_TRUE(host);
  EXPECT_NE(host->WaitForWindow(true), nullptr) << "the installed host showed no window";
  const std::string installed = PathToUtf8(InstalledExecutable());
  const MethodAnswer answer = host->Call(
      "com.tidewell.app/vpn", "set_auto_start",
      EncodableValue(EncodableMap{{EncodableValue("enable"), EncodableValue("1")},
                                  {EncodableValue("taskName"), EncodableValue("Corvane")},
                                  {EncodableValue("appPath"), EncodableValue(installed)}}));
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
  StoreTask(L"Corvane", TaskStarting(installed));
  StoreTask(L"Corvane (earlier name)", TaskStarting(L"\"" + shouted + L"\""));
  StoreTask(L"Notepad", other);

  const MsiexecRun run = Uninstall(CurrentPackage());

  ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
  EXPECT_TRUE(Installed().empty());
  EXPECT_FALSE(std::filesystem::exists(InstallFolder())) << "the install folder is still there";
  EXPECT_FALSE(StartMenuShortcut().has_value());
  EXPECT_FALSE(UninstallEntry(CurrentPackage().product_code).has_value());
  EXPECT_EQ(Tasks(), (standin::TaskTable{{L"Notepad", other}}));
  EXPECT_TRUE(LogSays(run, L"RemoveLogonTasks: Removed the logon task \"Corvane\"")) << LogTail(run);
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

// Corvane, shown or in the tray, is asked to close first and ends as after
// a user's close; then its files are replaced or removed.
TEST_F(InstallerTest, ARunningHostEndsBeforeItsFilesAreReplacedOrRemoved) {
  struct Case {
    const char* what;
    bool upgrade;
    std::vector<std::wstring> arguments;
  };
  const Case cases[] = {
      {"upgrade of a shown host", true, {}},
      {"uninstall of a host in the tray", false, {L"--tray"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveEveryInstallation();
    const Package& before = c.upgrade ? LowerPackage() : CurrentPackage();
    ASSERT_EQ(Install(before).exit_code, 0u);
    auto host = InstalledHost::Start(InstalledExecutable(), c.arguments);
    ASSERT_TRUE(host);
    ASSERT_NE(host->WaitForWindow(false), nullptr);

    const MsiexecRun run = c.upgrade ? Install(CurrentPackage()) : Uninstall(CurrentPackage());

    ASSERT_EQ(run.exit_code, 0u) << LogTail(run);
    EXPECT_EQ(host->WaitForExit(std::chrono::milliseconds(0)), 0u) << "the host did not end as after a close";
    EXPECT_TRUE(LogSays(run, L"Corvane was running; it was asked to close and has ended.")) << LogTail(run);
    if (c.upgrade) {
      ExpectInstalled("CORVANE_INSTALLER_BUNDLE", CurrentPackage());
    } else {
      EXPECT_FALSE(std::filesystem::exists(InstallFolder()));
    }
  }
}

// A host that does not end when asked (here the window_manager plugin takes
// the close over) makes the installer stop with a message before anything
// is replaced or removed.
TEST_F(InstallerTest, AHostThatDoesNotEndStopsTheInstallerWithNothingChanged) {
  struct Case {
    const char* what;
    bool upgrade;
  };
  for (const Case& c : {Case{"upgrade", true}, Case{"uninstall", false}}) {
    SCOPED_TRACE(c.what);
    RemoveEveryInstallation();
    ASSERT_EQ(Install(LowerPackage()).exit_code, 0u);
    auto host = InstalledHost::Start(InstalledExecutable());
    ASSERT_TRUE(host);
    ASSERT_NE(host->WaitForWindow(true), nullptr);
    ASSERT_EQ(host->Call("standin/window_manager", "setPreventClose", EncodableValue(true)).kind,
              MethodAnswer::Kind::kSuccess);

    const MsiexecRun run = c.upgrade ? Install(CurrentPackage(), L"CLOSE_WAIT_SECONDS=3")
                                     : Uninstall(LowerPackage(), L"CLOSE_WAIT_SECONDS=3");

    EXPECT_EQ(run.exit_code, kInstallFailure);
    EXPECT_TRUE(LogSays(run, L"Corvane is still running: it was asked to close but did not end within 3 seconds."))
        << LogTail(run);
    EXPECT_FALSE(host->WaitForExit(std::chrono::milliseconds(0)).has_value()) << "the host ended after all";
    EXPECT_EQ(Installed(), std::vector<std::wstring>{LowerPackage().product_code});
    ExpectInstalled("CORVANE_INSTALLER_LOWER_BUNDLE", LowerPackage());
  }
}

}  // namespace
}  // namespace corvane::testing
