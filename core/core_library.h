// The one record of the loaded core library: its module and the table of its
// entry points. Every call into the library goes through a Hold, so nothing
// ever calls into a library that is being or has been freed.
#ifndef CORVANE_CORE_CORE_LIBRARY_H_
#define CORVANE_CORE_CORE_LIBRARY_H_

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <type_traits>

#include "channel/shared_reply.h"

namespace corvane {

// The core library's fifteen exported functions, as the host calls them.
// Strings are NUL-terminated UTF-8; texts the host passes live only for the
// call, texts returned belong to the library and are copied at once.
extern "C" {
using OpTunnelInit = void (*)(const char* app,
                              const char* device_name,
                              const char* device_brand,
                              const char* device_model,
                              const char* device_os_version,
                              const char* data_path);
using OpInstallDriver = int32_t (*)();
using OpTunnelProperty = const char* (*)(const char* key);
using OpTunnelOption = void (*)(const char* key, const char* value);
using OpTunnelAndProxyLoop = void (*)();
using OpTunnelExit = void (*)();
using OpTunnelOn = int32_t (*)();
using OpTunnelOff = void (*)();
using OpProxyOn = void (*)();
using OpProxyOff = void (*)();
using OpDeviceId = const char* (*)();
using OpVersion = const char* (*)();
using OpDetectVm = int32_t (*)(const char* fields);
using OpRepairNetwork = void (*)();
using OpUninstallDriver = int32_t (*)();
}

// One slot per entry point, in the order the loader resolves them. A null
// slot means no library is loaded or the library does not export the name.
struct EntryPoints {
  OpTunnelInit op_tunnel_init = nullptr;
  OpInstallDriver op_install_driver = nullptr;
  OpTunnelProperty op_tunnel_property = nullptr;
  OpTunnelOption op_tunnel_option = nullptr;
  OpTunnelAndProxyLoop op_tunnel_and_proxy_loop = nullptr;
  OpTunnelExit op_tunnel_exit = nullptr;
  OpTunnelOn op_tunnel_on = nullptr;
  OpTunnelOff op_tunnel_off = nullptr;
  OpProxyOn op_proxy_on = nullptr;
  OpProxyOff op_proxy_off = nullptr;
  OpDeviceId op_device_id = nullptr;
  OpVersion op_version = nullptr;
  OpDetectVm op_detect_vm = nullptr;
  OpRepairNetwork op_repair_network = nullptr;
  OpUninstallDriver op_uninstall_driver = nullptr;
};

// Fills every slot whose name `resolve` finds, in table order; `resolve`
// returns the address exported under a name, or null.
template <typename Resolve>
EntryPoints ResolveEntryPoints(Resolve&& resolve) {
  EntryPoints table;
  const auto fill = [&resolve](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(resolve(name));
  };
  fill(table.op_tunnel_init, "op_tunnel_init");
  fill(table.op_install_driver, "op_install_driver");
  fill(table.op_tunnel_property, "op_tunnel_property");
  fill(table.op_tunnel_option, "op_tunnel_option");
  fill(table.op_tunnel_and_proxy_loop, "op_tunnel_and_proxy_loop");
  fill(table.op_tunnel_exit, "op_tunnel_exit");
  fill(table.op_tunnel_on, "op_tunnel_on");
  fill(table.op_tunnel_off, "op_tunnel_off");
  fill(table.op_proxy_on, "op_proxy_on");
  fill(table.op_proxy_off, "op_proxy_off");
  fill(table.op_device_id, "op_device_id");
  fill(table.op_version, "op_version");
  fill(table.op_detect_vm, "op_detect_vm");
  fill(table.op_repair_network, "op_repair_network");
  fill(table.op_uninstall_driver, "op_uninstall_driver");
  return table;
}

// The lock behind the holds on the table: shared by calls into the library,
// exclusive while the table is filled or cleared. A waiting exclusive request
// keeps new shared ones out, so a reload is not starved by a stream of calls;
// and it can give up after a time limit, so that a call that never returns
// from the library cannot hang a reload or an exit.
class TableLock {
 public:
  TableLock() = default;
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;

  void lock_shared();
  // Never waits: false while the table is held or wanted exclusively.
  bool try_lock_shared();
  bool try_lock_shared_for(std::chrono::milliseconds limit);
  void unlock_shared();

  void lock();
  bool try_lock_for(std::chrono::milliseconds limit);
  void unlock();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int readers_ = 0;
  int writers_waiting_ = 0;
  bool writer_ = false;
};

class CoreLibrary {
 public:
  // A shared hold on the table. While one is alive the library is neither
  // freed nor refilled; keep it from the slot test through the call, and
  // never take a second one on the same thread.
  class Hold {
   public:
    Hold(Hold&&) noexcept = default;
    Hold& operator=(Hold&&) noexcept = default;

    const EntryPoints& entry_points() const { return *table_; }

   private:
    friend class CoreLibrary;
    Hold(std::shared_lock<TableLock> lock, const EntryPoints* table)
        : lock_(std::move(lock)), table_(table) {}

    std::shared_lock<TableLock> lock_;
    const EntryPoints* table_;
  };

  // For workers: waits while a load stores its table or an unload runs.
  // Once the process's last unload has begun, every slot shows empty: no new
  // call reaches the core, and each answers as when the library is gone.
  static Hold Acquire();

  // For the platform thread, which never waits: while the table is taken
  // exclusively, and once the last unload has begun, the hold shows every
  // slot empty.
  static Hold TryAcquire();

  // "access": loads (or reloads) app-op.dll beside the executable within the
  // time limit and fills the table; answers `reply` exactly once. Runs on
  // the call's worker. Two loads run one after the other.
  static void Load(const SharedReply& reply);

  // The process's last unload, when the process is about to end; nothing at
  // all when `ending` is false. From its start no new call reaches the core.
  // Switches the tunnel off (once a switch-on inside the core has come
  // back), exits the core, frees the library and clears the table, and from
  // then on nothing loads it again: a load still under way is freed and
  // answered as failed. Returns within twice the unload wait limit whatever
  // the core does: the calls into the core run on a thread of their own. A
  // call that does not come back keeps the library from being freed under
  // it; the tunnel is then still switched off and the core exited beside it,
  // unless a reload holds the table while itself stuck, in which case
  // nothing can be called safely and nothing is. Only the first call does
  // anything: after the end of the session, the unload of the process's end
  // calls nothing.
  static void Unload(bool ending);

  static bool IsLoaded();

  // Whether the process's last unload has begun.
  static bool HasEnded();

  // The process-wide records behind the calls above; only they change them
  // (and the tests' reset, between cases). Defined in core/core_records.h,
  // which no other folder includes.
  struct Records;
  static Records& TheRecords();
};

}  // namespace corvane

#endif  // CORVANE_CORE_CORE_LIBRARY_H_
