// The process-wide records behind CoreLibrary, CoreSession and TunnelOptions:
// the state each keeps between calls, for the life of the process. Only the
// sources of this folder include this header, and the tests' reset of the
// process-wide state between cases; everything else goes through the
// classes' calls.
#ifndef CORVANE_CORE_CORE_RECORDS_H_
#define CORVANE_CORE_CORE_RECORDS_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "base/unique_handle.h"
#include "core/core_library.h"
#include "core/core_session.h"
#include "core/tunnel_options.h"

namespace corvane {

struct CoreLibrary::Records {
  // Shared by every call into the library, exclusive while a load stores
  // the table or an unload clears it.
  TableLock table_lock;
  UniqueModule module;
  EntryPoints table;

  // Orders whole loads, including their wait for the loading thread.
  std::mutex load_mutex;

  // Set when the process's last unload begins (the end of the session or
  // of the message loop): from then on no load fills the table again.
  std::atomic<bool> closed{false};
};

struct CoreSession::Records {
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
};

struct TunnelOptions::Records {
  std::mutex mutex;
  // The text last passed, one entry per key of kKeys, in that order.
  std::array<std::string, kKeys.size()> last_sent;

  Records() { last_sent.fill(kStartText); }
};

}  // namespace corvane

#endif  // CORVANE_CORE_CORE_RECORDS_H_
