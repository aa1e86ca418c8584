// The method names of "com.tidewell.app/vpn", as the Dart side sends them.
#ifndef CORVANE_BRIDGE_VPN_METHODS_H_
#define CORVANE_BRIDGE_VPN_METHODS_H_

#include <string_view>

namespace corvane {
namespace vpn_methods {

inline constexpr char kAccess[] = "access";
inline constexpr char kInit[] = "init";
inline constexpr char kInstallDriver[] = "install_driver";
inline constexpr char kTunnelProperty[] = "tunnel_property";
inline constexpr char kTunnelExit[] = "tunnel_exit";
inline constexpr char kOn[] = "on";
inline constexpr char kOff[] = "off";
inline constexpr char kSetHive[] = "set_hive";
inline constexpr char kSetToken[] = "set_token";
inline constexpr char kSetForceRouting[] = "set_force_routing";
inline constexpr char kSetRules[] = "set_rules";
inline constexpr char kSetProcessRules[] = "set_process_rules";
inline constexpr char kGetDeviceId[] = "get_device_id";
inline constexpr char kGetTunnelVersion[] = "get_tunnel_version";
inline constexpr char kDetectVm[] = "detect_vm";
inline constexpr char kRepairNetwork[] = "repair_network";
inline constexpr char kUninstallDriver[] = "op_uninstall_driver";
inline constexpr char kIsAutoStartEnabled[] = "is_auto_start_enabled";
inline constexpr char kSetAutoStart[] = "set_auto_start";

// Every one of them, in the order the handler matches them; the handler's
// table is checked against this list when it is compiled.
inline constexpr std::string_view kAll[] = {
    kAccess, kInit, kInstallDriver, kTunnelProperty, kTunnelExit, kOn, kOff, kSetHive, kSetToken, kSetForceRouting,
    kSetRules, kSetProcessRules, kGetDeviceId, kGetTunnelVersion, kDetectVm, kRepairNetwork, kUninstallDriver,
    kIsAutoStartEnabled, kSetAutoStart};

}  // namespace vpn_methods

}  // namespace corvane

#endif  // CORVANE_BRIDGE_VPN_METHODS_H_
