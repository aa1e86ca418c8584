#include "tests/support/process_state.h"

#include <mutex>

#include "core/core_library.h"
#include "core/core_library_state.h"
#include "core/session_facts.h"
#include "core/tunnel_option_entries.h"

namespace corvane::testing {

void ReopenCoreLibrary() {
  CoreLibrary::Unload(true);
  TheCoreLibraryState().closed = false;
}

void ResetCoreSession() {
  auto& facts = TheSessionFacts();
  facts.initialized = false;
  facts.tunnel_state = static_cast<int32_t>(TunnelState::kOff);
  facts.proxy_mode = false;
  facts.earliest_switch_on = 0;
  facts.init_running = false;
  facts.switch_on_running = false;
  facts.switch_off_running = false;
}

void ResetTunnelOptions() {
  auto& entries = TheTunnelOptionEntries();
  std::lock_guard lock(entries.mutex);
  entries.last_sent.fill(kOptionStartText);
}

void ResetCoreProcessState() {
  ReopenCoreLibrary();
  ResetCoreSession();
  ResetTunnelOptions();
}

}  // namespace corvane::testing
