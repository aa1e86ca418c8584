#include "core/core_session.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "base/no_destructor.h"
#include "channel/shared_reply.h"
#include "core/core_library.h"
#include "core/session_facts.h"
#include "core/tunnel_options.h"

namespace corvane {

SessionFacts& TheSessionFacts() {
  static NoDestructor<SessionFacts> facts;
  return facts.get();
}

namespace {

constexpr char kSymbolNotFound[] = "symbol_not_found";
constexpr char kInitSymbols[] = "Failed to lookup init symbols";
constexpr char kTunnelOnSymbols[] = "Failed to lookup tunnel on symbols";
constexpr std::chrono::nanoseconds kFirstSwitchOnHold = std::chrono::seconds(5);

SessionFacts& facts = TheSessionFacts();

int64_t SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool IsOn(int32_t state) {
  return state >= 0;
}

// Until the steady clock (the one the core's own journal reads) shows
// `deadline`: a single sleep may wake a hair before it.
void SleepUntilSteady(int64_t deadline) {
  for (int64_t now = SteadyNow(); now < deadline; now = SteadyNow()) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(deadline - now));
  }
}

struct DeviceTexts {
  std::string app, device_name, device_brand, device_model, device_os_version, data_path;
};

void RunInit(const DeviceTexts& device, const SharedReply& reply) {
  {
    const auto hold = CoreLibrary::Acquire();
    const EntryPoints& core = hold.entry_points();
    if (core.op_tunnel_and_proxy_loop == nullptr) {
      // The library went away between the check and this worker.
      facts.init_running = false;
      reply->Error(kSymbolNotFound, kInitSymbols);
      return;
    }
    if (core.op_tunnel_init != nullptr) {
      core.op_tunnel_init(device.app.c_str(), device.device_name.c_str(), device.device_brand.c_str(),
                          device.device_model.c_str(), device.device_os_version.c_str(),
                          device.data_path.c_str());
    }
    // An init that was stuck in the core may come back after the process's
    // end went on beside it.
    if (CoreLibrary::HasEnded()) {
      facts.init_running = false;
      reply->Error(kSymbolNotFound, kInitSymbols);
      return;
    }
    core.op_tunnel_and_proxy_loop();
  }
  facts.initialized = true;
  facts.earliest_switch_on = SteadyNow() + kFirstSwitchOnHold.count();
  facts.init_running = false;
  reply->Success();
}

struct SwitchOnTexts {
  std::string use_proxy, tls_mode, dns_mode;
};

// The integer answer of a switch-on, or nothing when an entry point was
// missing.
std::optional<int32_t> CallSwitchOn(bool proxy) {
  const auto hold = CoreLibrary::Acquire();
  std::lock_guard gate(facts.switch_on_gate);
  if (CoreLibrary::HasEnded()) {
    return std::nullopt;  // as when the library is gone
  }
  const EntryPoints& core = hold.entry_points();
  if (proxy) {
    if (core.op_proxy_on == nullptr) {
      return std::nullopt;
    }
    core.op_proxy_on();
    facts.tunnel_state = static_cast<int32_t>(TunnelState::kProxyOn);
    return 0;
  }
  if (core.op_tunnel_on == nullptr) {
    return std::nullopt;
  }
  const int32_t result = core.op_tunnel_on();
  if (result == 0) {
    facts.tunnel_state = static_cast<int32_t>(TunnelState::kTunnelOn);
  }
  return result;
}

void RunSwitchOn(const SwitchOnTexts& texts, const SharedReply& reply) {
  bool proxy = false;
  {
    const auto hold = CoreLibrary::Acquire();
    const EntryPoints& core = hold.entry_points();
    if (core.op_tunnel_option == nullptr) {
      facts.switch_on_running = false;
      reply->Error(kSymbolNotFound, kTunnelOnSymbols);
      return;
    }
    proxy = !texts.use_proxy.empty() || core.op_tunnel_on == nullptr;
    facts.proxy_mode = proxy;
    TunnelOptions::SendIfChanged(core.op_tunnel_option, "TLSMode", texts.tls_mode);
    TunnelOptions::SendIfChanged(core.op_tunnel_option, "DNSMode", texts.dns_mode);
  }

  // Only the first switch-on after init waits, and it waits holding nothing.
  const int64_t earliest = facts.earliest_switch_on.exchange(0);
  if (earliest > 0) {
    SleepUntilSteady(earliest);
  }

  const auto result = CallSwitchOn(proxy);
  facts.switch_on_running = false;
  if (!result) {
    reply->Error(kSymbolNotFound, kTunnelOnSymbols);
    return;
  }
  reply->Success(flutter::EncodableValue(*result));
}

}  // namespace

void CoreSession::Initialize(const ArgumentMap& arguments, const SharedReply& reply) {
  if (facts.initialized || facts.init_running) {
    reply->Error("already_init",
                 "Initialization has already been completed. Please ensure that the operation is not "
                 "repeated.");
    return;
  }
  if (CoreLibrary::TryAcquire().entry_points().op_tunnel_and_proxy_loop == nullptr) {
    reply->Error(kSymbolNotFound, kInitSymbols);
    return;
  }
  DeviceTexts device{ReadStringArgument(arguments, "app"),
                     ReadStringArgument(arguments, "device_name"),
                     ReadStringArgument(arguments, "device_brand"),
                     ReadStringArgument(arguments, "device_model"),
                     ReadStringArgument(arguments, "device_os_version"),
                     ReadStringArgument(arguments, "data_path")};
  facts.init_running = true;
  if (!StartWorker(reply, [device = std::move(device), reply] { RunInit(device, reply); })) {
    facts.init_running = false;
  }
}

void CoreSession::SwitchOn(const ArgumentMap& arguments, const SharedReply& reply) {
  if (IsOn(facts.tunnel_state) || facts.switch_on_running) {
    reply->Error("already_tunnel_on", "Already tunnel on");
    return;
  }
  if (CoreLibrary::TryAcquire().entry_points().op_tunnel_option == nullptr) {
    reply->Error(kSymbolNotFound, kTunnelOnSymbols);
    return;
  }
  SwitchOnTexts texts{ReadStringArgument(arguments, "useProxy"), ReadStringArgument(arguments, "tlsMode"),
                      ReadStringArgument(arguments, "dnsMode")};
  facts.switch_on_running = true;
  if (!StartWorker(reply, [texts = std::move(texts), reply] { RunSwitchOn(texts, reply); })) {
    facts.switch_on_running = false;
  }
}

CoreOutcome CoreSession::SwitchOff() {
  const auto hold = CoreLibrary::Acquire();
  return SwitchOffWith(hold.entry_points());
}

CoreOutcome CoreSession::Exit() {
  const auto hold = CoreLibrary::Acquire();
  return ExitWith(hold.entry_points());
}

CoreOutcome CoreSession::SwitchOffWith(const EntryPoints& table) {
  const CoreOutcome already_off{"already_tunnel_off", "Already tunnel off"};
  // Nothing to call (no library, or the process's end has begun): the claim
  // stays free for a switch-off that can reach the core, the unload's.
  if (table.op_proxy_off == nullptr && table.op_tunnel_off == nullptr) {
    return IsOn(facts.tunnel_state) ? CoreOutcome{kSymbolNotFound, "Failed to lookup tunnel off symbols"}
                                    : already_off;
  }
  if (facts.switch_off_running.exchange(true)) {
    return already_off;
  }
  // Read once this call owns the switch-off, so no other changes it meanwhile.
  const int32_t state = facts.tunnel_state;
  CoreOutcome outcome;
  if (!IsOn(state)) {
    outcome = already_off;
  } else {
    const bool proxy = state == static_cast<int32_t>(TunnelState::kProxyOn) ||
                       (state == static_cast<int32_t>(TunnelState::kTunnelOn) && facts.proxy_mode);
    const auto off = proxy ? table.op_proxy_off : table.op_tunnel_off;
    if (off == nullptr) {
      outcome = {kSymbolNotFound, "Failed to lookup tunnel off symbols"};
    } else {
      off();
      facts.tunnel_state = static_cast<int32_t>(TunnelState::kOff);
    }
  }
  facts.switch_off_running = false;
  return outcome;
}

void CoreSession::SwitchOffAtTheEnd(const EntryPoints& table, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock gate(facts.switch_on_gate, std::defer_lock);
  if (gate.try_lock_until(deadline)) {
    SwitchOffWith(table);
    return;
  }
  if (facts.switch_off_running.exchange(true)) {
    return;
  }
  const auto off = facts.proxy_mode ? table.op_proxy_off : table.op_tunnel_off;
  if (off != nullptr) {
    off();
  }
  facts.switch_off_running = false;
}

CoreOutcome CoreSession::ExitWith(const EntryPoints& table) {
  if (table.op_tunnel_exit == nullptr) {
    return {kSymbolNotFound, "Failed to lookup TunnelExit symbol"};
  }
  table.op_tunnel_exit();
  return {};
}

bool CoreSession::IsInitialized() {
  return facts.initialized;
}

TunnelState CoreSession::State() {
  return static_cast<TunnelState>(facts.tunnel_state.load());
}

bool CoreSession::ProxyMode() {
  return facts.proxy_mode;
}

}  // namespace corvane
