// The process-wide records behind CoreLibrary, CoreSession and TunnelOptions:
// the state each keeps between calls, for the life of the process, changed
// only by the classes' calls. Only the sources of this folder include this
// header, and the storage is a seam: the product keeps the records in
// core_records.cc, a file of its own, never destroyed (detached workers may
// still use them while the process exits); a test executable links its own
// storage in that file's place, which it puts back to a fresh process's
// between cases.
#ifndef CORVANE_CORE_CORE_RECORDS_H_
#define CORVANE_CORE_CORE_RECORDS_H_

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "base/unique_handle.h"
#include "core/core_library.h"
#include "core/core_session.h"
#include "core/timed_waits.h"
#include "core/tunnel_options.h"

namespace corvane {

struct CoreLibraryRecords {
  // Shared by every call into the library, exclusive while a load stores
  // the table or an unload clears it.
  TimedLock table_lock;
  UniqueModule module;
  EntryPoints table;

  // Orders whole loads, including their wait for the loading thread.
  std::mutex load_mutex;

  // Whether the table holds a library, also while it is being unloaded:
  // changed only with the table held exclusively, read without it.
  std::atomic<bool> loaded{false};

  // Set when the process's last unload begins (the end of the session or
  // of the message loop): from then on no load fills the table again.
  std::atomic<bool> closed{false};

  // The process's last unload once begun: raised when its steps are done,
  // and the moment its first caller stops waiting for them, which every
  // later caller waits for too. Set under the mutex together with `closed`.
  std::mutex last_unload_mutex;
  std::shared_ptr<OneShotSignal> last_unload_done;
  std::chrono::steady_clock::time_point last_unload_deadline;
};

struct CoreSessionRecords {
  std::atomic<bool> initialized{false};
  std::atomic<int32_t> tunnel_state{static_cast<int32_t>(TunnelState::kOff)};
  std::atomic<bool> proxy_mode{false};
  // Nanoseconds of the steady clock; 0 when no switch-on has to wait.
  std::atomic<int64_t> earliest_switch_on{0};
  // Accepted calls whose workers have not finished: their checks alone see
  // only what finished workers stored.
  std::atomic<bool> init_running{false};
  std::atomic<bool> switch_on_running{false};
  // Taken by the one switch-off that may call the core; the state says
  // "on" until that call has returned, so the state alone would let a
  // double click through, and a late switch-off overwrite what a following
  // switch-on stored.
  std::atomic<bool> switch_off_running{false};
  // Held exclusively by a switch-on from its last look at the end of the
  // process through its call into the core and the state it stores, and by
  // the last unload while it reads the state: a switch-on either finishes
  // before the unload switches off or never reaches the core.
  TimedLock switch_on_gate;
};

struct TunnelOptionsRecords {
  std::mutex mutex;
  // The text last passed, one entry per key of TunnelOptions::kKeys, in that
  // order.
  std::array<std::string, TunnelOptions::kKeys.size()> last_sent;

  TunnelOptionsRecords() { last_sent.fill(TunnelOptions::kStartText); }
};

struct CoreRecords {
  CoreLibraryRecords library;
  CoreSessionRecords session;
  TunnelOptionsRecords options;
};

CoreRecords& TheCoreRecords();

}  // namespace corvane

#endif  // CORVANE_CORE_CORE_RECORDS_H_
