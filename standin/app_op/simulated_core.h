// What the simulated core remembers between calls: the device it was started
// for, the options it was given, and whether the tunnel or the proxy is on.
// Entry points reach it from many host threads at once.
#ifndef CORVANE_STANDIN_APP_OP_SIMULATED_CORE_H_
#define CORVANE_STANDIN_APP_OP_SIMULATED_CORE_H_

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::app_op_sim {

struct DeviceDescription {
  std::string app;
  std::string device_name;
  std::string device_brand;
  std::string device_model;
  std::string device_os_version;
  std::string data_path;
};

// Account secrets: the core keeps only whether they were given, never the text.
bool IsSecretOption(std::string_view key);

class SimulatedCore {
 public:
  enum class Mode { kOff, kTunnel, kProxy, kExited };

  // Code of op_tunnel_on when no server has been chosen.
  static constexpr int kNoServerResult = 2;

  void Initialize(DeviceDescription device);
  void FinishMainLoop();
  void SetOption(std::string_view key, std::string_view value);

  // 0 when the tunnel came up, else a failure code.
  int SwitchTunnelOn();
  void SetTunnelUp();
  void SwitchProxyOn();
  // Each off switches off only what it names.
  void SwitchTunnelOff();
  void SwitchProxyOff();
  void Exit();

  // Nothing for keys the core does not know.
  std::optional<std::string> Property(std::string_view key) const;

 private:
  bool HasServerLocked() const;

  mutable std::mutex mutex_;
  DeviceDescription device_;
  bool initialized_ = false;
  Mode mode_ = Mode::kOff;
  std::map<std::string, std::string, std::less<>> options_;
  bool has_token_ = false;
  bool has_uid_ = false;
};

// The one core of the process.
SimulatedCore& TheCore();

}  // namespace corvane::app_op_sim

#endif  // CORVANE_STANDIN_APP_OP_SIMULATED_CORE_H_
