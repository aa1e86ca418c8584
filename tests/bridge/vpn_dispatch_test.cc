// Dispatch by method name, argument kinds, and the answers every method gives
// while no core library is loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <thread>
#include <vector>

#include "base/worker.h"
#include "bridge/vpn_methods.h"
#include "tests/support/auto_start_double.h"
#include "tests/support/channel_test.h"
#include "tests/support/environment.h"
#include "tests/support/test_seams.h"

namespace corvane::testing {
namespace {

using flutter::EncodableValue;

// Checks how a method name sent over the channel finds its operation, which thread answers, and
// what happens when a library, an entry point or a thread is not to be had. Arrival is proved by
// evidence outside the answer: a new line in the core's journal or a new request at the auto-start
// double. The thread tests make chosen thread starts fail through a process-wide setting, so they
// set it back to 0 before relying on threads again.
class VpnDispatchTest : public ChannelTest {};

TEST_F(VpnDispatchTest, NamesMatchOnlyWholeAndExact) {
  // Near misses of real names: a missing prefix, changed case, a space at either end, a trailing
  // newline, an extra character. None may be trimmed or matched in part.
  for (const char* name : {"uninstall_driver", "Access", "access ", " on", "ON", "", "OutputDebugString",
                           "set_hive\n", "is_auto_start_enabled2"}) {
    SCOPED_TRACE(name);
    const Answer answer = Call(name)->Single();
    EXPECT_EQ(answer.kind, Answer::Kind::kNotImplemented);
    // An unknown name is answered on the calling thread, before any worker is involved.
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
  }
}

struct UnloadedCase {
  const char* method;
  const char* code;  // empty: success
  const char* message;
  // True if the answer must come on the test's own thread, which stands in for the platform
  // thread; false if it must come from a different one.
  bool on_platform_thread;
};

TEST_F(VpnDispatchTest, EveryMethodAnswersOnceWithoutALibrary) {
  // "off" differs from "on" here: it looks at the session's state before any entry point, so with
  // nothing switched on it reports already_tunnel_off even without a library. The two auto-start
  // methods do not need the core and succeed.
  const UnloadedCase cases[] = {
      {"init", "symbol_not_found", "Failed to lookup init symbols", true},
      {"install_driver", "symbol_not_found", "Failed to lookup InstallDriver", true},
      {"tunnel_property", "symbol_not_found", "Failed to lookup TunnelProperty", true},
      {"tunnel_exit", "symbol_not_found", "Failed to lookup TunnelExit symbol", false},
      {"on", "symbol_not_found", "Failed to lookup tunnel on symbols", true},
      {"off", "already_tunnel_off", "Already tunnel off", false},
      {"set_hive", "symbol_not_found", "Failed to lookup TunnelOption symbols", false},
      {"set_token", "symbol_not_found", "Failed to lookup TunnelOption symbols", false},
      {"set_force_routing", "symbol_not_found", "Failed to lookup TunnelOption symbols", false},
      {"set_rules", "symbol_not_found", "Failed to lookup TunnelOption symbols", false},
      {"set_process_rules", "symbol_not_found", "Failed to lookup TunnelOption symbols", false},
      {"get_device_id", "symbol_not_found", "Failed to lookup GetDeviceID", true},
      {"get_tunnel_version", "symbol_not_found", "Failed to lookup TunnelVersion", true},
      {"detect_vm", "symbol_not_found", "Failed to lookup DetectVM", true},
      {"repair_network", "symbol_not_found", "Failed to lookup RepairNetwork", true},
      {"op_uninstall_driver", "symbol_not_found", "Failed to lookup UninstallDriver", true},
      {"is_auto_start_enabled", "", "", false},
      {"set_auto_start", "", "", false},
  };
  for (const UnloadedCase& c : cases) {
    SCOPED_TRACE(c.method);
    const Answer answer = Call(c.method, Args({{"key", EncodableValue("state")}}))->Single();
    if (*c.code == '\0') {
      EXPECT_TRUE(answer.IsSuccess());
    } else {
      EXPECT_TRUE(answer.IsError(c.code, c.message)) << answer.code << ": " << answer.message;
    }
    // Both directions are checked, so moving a method's lookup from one thread to the other fails
    // the test even when code and message stay the same.
    if (c.on_platform_thread) {
      EXPECT_EQ(answer.thread, std::this_thread::get_id());
    } else {
      EXPECT_NE(answer.thread, std::this_thread::get_id());
    }
  }
  // Loading is journaled too, so an empty journal also shows that none of these methods loaded the
  // library by itself.
  EXPECT_TRUE(Journal().empty());
}

TEST_F(VpnDispatchTest, AccessWithoutTheLibraryNamesItsPath) {
  UseCore("missing");
  const Answer answer = Call("access")->Single();
  ASSERT_EQ(answer.code, "file_not_found");
  const std::string expected_path = PathToUtf8(temp_folder_ / "app-op.dll") + " not found. Error code: ";
  // This has to stop the test on a mismatch: with a message shorter than the expected prefix, the
  // substr below would throw.
  ASSERT_EQ(answer.message.substr(0, expected_path.size()), expected_path);
  const std::string code = answer.message.substr(expected_path.size());
  ASSERT_FALSE(code.empty());
  // The message must end in a plain non-zero number; which one is left open.
  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
  EXPECT_NE(code, "0");
}

// What shows that a method reached its own operation: a call of its entry
// point in the core's journal (for an option setter, with the option's key),
// or a request to the auto-start operations.
struct DispatchRow {
  const char* method;
  EncodableValue arguments;
  const char* kind;         // journal line kind, or "auto-start"
  const char* entry_point;  // or which auto-start request: "query", "set"
  // Null means that the entry point alone identifies the operation. The five option setters share
  // op_tunnel_option, so there the key has to tell them apart.
  const char* key = nullptr;
};

size_t Count(const std::vector<app_op_sim::JournalLine>& lines, const DispatchRow& row) {
  size_t count = 0;
  for (const auto& line : lines) {
    // Adds 1 for a matching line and 0 otherwise. For the set_token row, an op_tunnel_option call
    // whose first argument is "HiveIP" adds 0 and one with "UID" adds 1. The arguments are tested
    // for emptiness before the first is read.
    count += line.kind == row.kind && line.name == row.entry_point &&
             (row.key == nullptr || (!line.args.empty() && line.args.front() == row.key));
  }
  return count;
}

TEST_F(VpnDispatchTest, EveryMethodOfTheTableReachesItsOwnOperation) {
  // In an order the session accepts: loaded, initialised, on before off.
  const std::vector<DispatchRow> rows = {
      {"access", {}, "load", "app-op"},
      {"init", Args({{"app", EncodableValue("corvane")}}), "call", "op_tunnel_init"},
      {"install_driver", {}, "call", "op_install_driver"},
      {"tunnel_property", Args({{"key", EncodableValue("state")}}), "call", "op_tunnel_property", "state"},
      {"on", Args({{"useProxy", EncodableValue("1")}}), "call", "op_proxy_on"},
      {"off", {}, "call", "op_proxy_off"},
      {"set_hive", Args({{"ip", EncodableValue("198.51.100.4")}}), "call", "op_tunnel_option", "HiveIP"},
      {"set_token", Args({{"uid", EncodableValue("user")}}), "call", "op_tunnel_option", "UID"},
      {"set_force_routing", Args({{"state", EncodableValue("1")}}), "call", "op_tunnel_option", "ForceRouting"},
      {"set_rules", Args({{"rules", EncodableValue("example.com")}}), "call", "op_tunnel_option", "DomainRules"},
      {"set_process_rules", Args({{"processRules", EncodableValue("a.exe")}}), "call", "op_tunnel_option",
       "ProcessRules"},
      {"get_device_id", {}, "call", "op_device_id"},
      {"get_tunnel_version", {}, "call", "op_version"},
      {"detect_vm", {}, "call", "op_detect_vm"},
      {"repair_network", {}, "call", "op_repair_network"},
      {"op_uninstall_driver", {}, "call", "op_uninstall_driver"},
      {"is_auto_start_enabled", Args({{"taskName", EncodableValue("Corvane Tray")}}), "auto-start", "query"},
      {"set_auto_start", Args({{"enable", EncodableValue("1")}}), "auto-start", "set"},
      {"tunnel_exit", {}, "call", "op_tunnel_exit"},
  };
  // Every method of the table has its row, and no row names another.
  std::vector<std::string_view> covered;
  for (const DispatchRow& row : rows) {
    covered.push_back(row.method);
  }
  // Views compare by content, where the const char* pointers would compare by address. After
  // sorting, the order of the rows does not matter, but a forgotten, misspelt or doubled method
  // still makes the lists differ. A method added to the table therefore needs a row here.
  std::vector<std::string_view> table(std::begin(vpn_methods::kAll), std::end(vpn_methods::kAll));
  std::sort(covered.begin(), covered.end());
  std::sort(table.begin(), table.end());
  ASSERT_EQ(covered, table);

  // Selects the library without loading it, so that the first row, "access", is the one that
  // causes the "load" line.
  UseCore("");
  for (const DispatchRow& row : rows) {
    SCOPED_TRACE(row.method);
    const bool auto_start = std::string_view(row.kind) == "auto-start";
    const auto auto_start_count = [&row] {
      return std::string_view(row.entry_point) == "query" ? AutoStartDouble::Queries().size()
                                                          : AutoStartDouble::Sets().size();
    };
    // Taken before the call, because earlier rows may have left matching lines; only an increase
    // counts as evidence for this row.
    const size_t before = auto_start ? auto_start_count() : Count(Journal(), row);
    const Answer answer = Call(row.method, row.arguments)->Single(std::chrono::seconds(60));
    // The result itself does not matter here, as long as the name was recognised; an error from
    // the operation would pass.
    EXPECT_NE(answer.kind, Answer::Kind::kNotImplemented);
    if (auto_start) {
      EXPECT_EQ(auto_start_count(), before + 1) << "no auto-start request of its own";
    } else {
      // Polls the journal up to the time limit instead of reading it once, so a line written
      // shortly after the answer is still found.
      EXPECT_TRUE(app_op_sim::WaitForJournal(
          journal_path_, [&](const auto& lines) { return Count(lines, row) > before; }, kPatience))
          << "no " << row.kind << " of " << row.entry_point << (row.key != nullptr ? " " : "")
          << (row.key != nullptr ? row.key : "") << " in the journal";
    }
  }
}

TEST_F(VpnDispatchTest, AWorkerThatCannotStartIsAnsweredWorkerStartFailed) {
  // Needed for methods such as install_driver: without a library they are answered on the calling
  // thread with symbol_not_found and never get as far as starting a worker.
  LoadCore();
  for (const char* method : {"off", "tunnel_exit", "set_hive", "install_driver", "get_device_id", "access",
                             "is_auto_start_enabled", "set_auto_start"}) {
    SCOPED_TRACE(method);
    // Set anew for each method, since one failure is used up by one attempted start.
    FailThreadStarts(1);
    const Answer answer = Call(method)->Single();
    EXPECT_TRUE(answer.IsError("worker_start_failed", "Failed to start worker thread"))
        << answer.code << ": " << answer.message;
  }
  FailThreadStarts(0);
}

TEST_F(VpnDispatchTest, AnInitOrOnWhoseWorkerCouldNotStartCanBeRepeated) {
  LoadCore();
  // "init" starts the refresh first, then its own worker.
  FailThreadStarts(1, 1);
  EXPECT_TRUE(Call("init")->Single().IsError("worker_start_failed", "Failed to start worker thread"));
  // The failed attempt must not leave the session marked as initialized, or this "init" would be
  // refused as already_init.
  InitCore();

  FailThreadStarts(1);
  EXPECT_TRUE(Call("on", Args({{"useProxy", EncodableValue("1")}}))
                  ->Single()
                  .IsError("worker_start_failed", "Failed to start worker thread"));
  FailThreadStarts(0);
  // The session was initialized just before, so this first real switch-on includes the five-second
  // wait. It also shows that the failed "on" did not leave a switch in progress behind, which
  // would answer already_tunnel_on.
  const Answer on = Call("on", Args({{"useProxy", EncodableValue("1")}}))->Single(std::chrono::seconds(60));
  EXPECT_TRUE(on.IsSuccess());
}

TEST_F(VpnDispatchTest, ALoadingThreadThatCannotStartIsAnsweredWorkerStartFailed) {
  UseCore("");
  FailThreadStarts(1, 1);  // the "access" worker starts, its loading thread not
  EXPECT_TRUE(Call("access")->Single().IsError("worker_start_failed", "Failed to start worker thread"));
  FailThreadStarts(0);
  // A load that failed for want of a thread must not block the next one: the same request now
  // succeeds.
  EXPECT_TRUE(Call("access")->Single().IsSuccess());
}

}  // namespace
}  // namespace corvane::testing
