// The one record of the loaded core library: its module and the table of its
// entry points. Every call into the library goes through a Hold, so nothing
// ever calls into a library that is being or has been freed.
#ifndef CORVANE_CORE_CORE_LIBRARY_H_
#define CORVANE_CORE_CORE_LIBRARY_H_

#include <cstdint>
#include <mutex>
#include <shared_mutex>

#include "channel/shared_reply.h"
#include "core/timed_waits.h"

namespace corvane {

// The core library's fifteen exported functions, in the order the loader
// looks them up: each one's name, result and parameters. Strings are
// NUL-terminated UTF-8; texts the host passes live only for the call, texts
// returned belong to the library and are copied at once. The table's slots
// and their lookup are made from this list.
#define CORVANE_CORE_ENTRY_POINTS(X)                                                                 \
  X(op_tunnel_init, void,                                                                            \
    (const char* app, const char* device_name, const char* device_brand, const char* device_model,   \
     const char* device_os_version, const char* data_path))                                          \
  X(op_install_driver, int32_t, ())                                                                  \
  X(op_tunnel_property, const char*, (const char* key))                                              \
  X(op_tunnel_option, void, (const char* key, const char* value))                                    \
  X(op_tunnel_and_proxy_loop, void, ())                                                              \
  X(op_tunnel_exit, void, ())                                                                        \
  X(op_tunnel_on, int32_t, ())                                                                       \
  X(op_tunnel_off, void, ())                                                                         \
  X(op_proxy_on, void, ())                                                                           \
  X(op_proxy_off, void, ())                                                                          \
  X(op_device_id, const char*, ())                                                                   \
  X(op_version, const char*, ())                                                                     \
  X(op_detect_vm, int32_t, (const char* fields))                                                     \
  X(op_repair_network, void, ())                                                                     \
  X(op_uninstall_driver, int32_t, ())

// One slot per entry point, named as the library exports it. A null slot
// means no library is loaded or the library does not export the name.
extern "C" {
struct EntryPoints {
#define CORVANE_ENTRY_POINT_SLOT(name, result, parameters) result(*name) parameters = nullptr;
  CORVANE_CORE_ENTRY_POINTS(CORVANE_ENTRY_POINT_SLOT)
#undef CORVANE_ENTRY_POINT_SLOT
};
}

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
    Hold(std::shared_lock<TimedLock> lock, const EntryPoints* table)
        : lock_(std::move(lock)), table_(table) {}

    std::shared_lock<TimedLock> lock_;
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

  // The process's last unload, when the process is about to end (the end of
  // the session, then again after the message loop). From its start no new
  // call reaches the core. Switches the tunnel off (once a switch-on inside
  // the core has come back), exits the core, frees the library and clears
  // the table, and from then on nothing loads it again: a load still under
  // way is freed and answered as failed. Returns within twice the unload
  // wait limit whatever the core does: the calls into the core run on a
  // thread of their own. A call that does not come back keeps the library
  // from being freed under it; the tunnel is then still switched off and
  // the core exited beside it, unless a reload holds the table while itself
  // stuck, in which case nothing can be called safely and nothing is. Only
  // the first call does anything: a call while it runs returns no sooner
  // than the first one (after the end of the session, the unload of the
  // process's end calls nothing).
  static void Unload();

  // Whether a library is loaded; one being unloaded still is. Never waits:
  // the window's thread asks it when the session ends, while a reload may
  // hold the table for as long as the core takes to switch off.
  static bool IsLoaded();

  // Whether the process's last unload has begun.
  static bool HasEnded();
};

}  // namespace corvane

#endif  // CORVANE_CORE_CORE_LIBRARY_H_
