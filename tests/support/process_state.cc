#include "tests/support/process_state.h"

#include <algorithm>
#include <mutex>

#include "base/no_destructor.h"
#include "core/core_library.h"
#include "core/core_records.h"
#include "core/tunnel_options.h"

namespace corvane {

// The test executable's records, in place of the product's
// (core/core_records.cc): the same storage, which the calls below read and
// put back.
CoreRecords& TheCoreRecords() {
  static NoDestructor<CoreRecords> records;
  return records.get();
}

namespace testing {

void ReopenCoreLibrary() {
  CoreLibrary::Unload();
  auto& records = TheCoreRecords().library;
  std::lock_guard lock(records.last_unload_mutex);
  records.closed = false;
  records.last_unload_done.reset();
}

void ResetCoreSession() {
  auto& records = TheCoreRecords().session;
  records.initialized = false;
  records.tunnel_state = static_cast<int32_t>(TunnelState::kOff);
  records.proxy_mode = false;
  records.earliest_switch_on = 0;
  records.init_running = false;
  records.switch_on_running = false;
  records.switch_off_running = false;
}

void ResetTunnelOptions() {
  auto& records = TheCoreRecords().options;
  std::lock_guard lock(records.mutex);
  records.last_sent.fill(TunnelOptions::kStartText);
}

void ResetCoreProcessState() {
  ReopenCoreLibrary();
  ResetCoreSession();
  ResetTunnelOptions();
}

bool SessionInitialized() {
  return TheCoreRecords().session.initialized;
}

TunnelState SessionTunnelState() {
  return static_cast<TunnelState>(TheCoreRecords().session.tunnel_state.load());
}

std::string LastSentOption(std::string_view key) {
  const auto& keys = TunnelOptions::kKeys;
  const auto found = std::find(keys.begin(), keys.end(), key);
  if (found == keys.end()) {
    return "<no such option key>";
  }
  auto& records = TheCoreRecords().options;
  std::lock_guard lock(records.mutex);
  return records.last_sent[static_cast<size_t>(found - keys.begin())];
}

}  // namespace testing
}  // namespace corvane
