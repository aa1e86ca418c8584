/*
 * Keeps the simulated core's state behind one mutex, which every public member function holds for
 * its whole body, so that threads see each change complete. The switches move the mode, SetOption
 * fills a map or, for the two secrets, a flag, and Property turns the state back into text. No
 * switch checks that Initialize or FinishMainLoop ran first.
 */
#include "standin/app_op/simulated_core.h"

namespace corvane::app_op_sim {

namespace {

// The host's options all start as a single space, meaning "never set".
bool IsSet(std::string_view value) { return !value.empty() && value != " "; }

const char* ModeName(SimulatedCore::Mode mode) {
  switch (mode) {
    case SimulatedCore::Mode::kTunnel:
      return "tunnel";
    case SimulatedCore::Mode::kProxy:
      return "proxy";
    case SimulatedCore::Mode::kExited:
      return "exited";
    case SimulatedCore::Mode::kOff:
      break;
  }
  return "off";
}

}  // namespace

// SetOption names the same two keys itself: a further secret added only here would still have its
// text stored in options_.
bool IsSecretOption(std::string_view key) { return key == "Token" || key == "UID"; }

void SimulatedCore::Initialize(DeviceDescription device) {
  std::lock_guard lock(mutex_);
  device_ = std::move(device);
}

void SimulatedCore::FinishMainLoop() {
  std::lock_guard lock(mutex_);
  initialized_ = true;
}

void SimulatedCore::SetOption(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  // An empty or single-space value clears the flag again, so "signed_in" falls back to "false".
  if (key == "Token") {
    has_token_ = IsSet(value);
  } else if (key == "UID") {
    has_uid_ = IsSet(value);
  } else {
    options_.insert_or_assign(std::string(key), std::string(value));
  }
}

// The caller must hold mutex_, which is not recursive and so cannot be locked again here.
bool SimulatedCore::HasServerLocked() const {
  const auto server = options_.find("HiveIP");
  return server != options_.end() && IsSet(server->second);
}

int SimulatedCore::SwitchTunnelOn() {
  std::lock_guard lock(mutex_);
  if (!HasServerLocked()) {
    // The mode stays as it was: a proxy that is on remains on.
    return kNoServerResult;
  }
  mode_ = Mode::kTunnel;
  return 0;
}

// Unlike SwitchTunnelOn, needs no server.
void SimulatedCore::SetTunnelUp() {
  std::lock_guard lock(mutex_);
  mode_ = Mode::kTunnel;
}

void SimulatedCore::SwitchProxyOn() {
  std::lock_guard lock(mutex_);
  mode_ = Mode::kProxy;
}

void SimulatedCore::SwitchTunnelOff() {
  std::lock_guard lock(mutex_);
  if (mode_ == Mode::kTunnel) {
    mode_ = Mode::kOff;
  }
}

void SimulatedCore::SwitchProxyOff() {
  std::lock_guard lock(mutex_);
  if (mode_ == Mode::kProxy) {
    mode_ = Mode::kOff;
  }
}

// The off switches leave this mode alone, but a later on switch replaces it.
void SimulatedCore::Exit() {
  std::lock_guard lock(mutex_);
  mode_ = Mode::kExited;
}

std::optional<std::string> SimulatedCore::Property(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (key == "state") {
    return ModeName(mode_);
  }
  if (key == "initialized") {
    return initialized_ ? "true" : "false";
  }
  if (key == "signed_in") {
    return has_token_ && has_uid_ ? "true" : "false";
  }
  if (key == "server") {
    if (!HasServerLocked()) {
      // An empty text, not nothing: the key is known even without a server.
      return std::string();
    }
    std::string server = options_.find("HiveIP")->second;
    const auto port = options_.find("HivePort");
    if (port != options_.end() && IsSet(port->second)) {
      // "HiveIP" as "host" and "HivePort" as "443" give "host:443"; an unset port leaves "host".
      server += ':' + port->second;
    }
    return server;
  }
  const std::pair<std::string_view, const std::string*> device_fields[] = {
      {"app", &device_.app},
      {"device_name", &device_.device_name},
      {"device_brand", &device_.device_brand},
      {"device_model", &device_.device_model},
      {"device_os_version", &device_.device_os_version},
      {"data_path", &device_.data_path},
  };
  for (const auto& [name, value] : device_fields) {
    if (key == name) {
      return *value;
    }
  }
  return std::nullopt;
}

SimulatedCore& TheCore() {
  static SimulatedCore core;
  return core;
}

}  // namespace corvane::app_op_sim
