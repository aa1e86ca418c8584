// The core library's fifteen exported functions, as the host calls them.
// Strings are NUL-terminated UTF-8; texts the host passes live only for the
// call, texts returned belong to the library and are copied at once.
#ifndef CORVANE_CORE_ENTRY_POINTS_H_
#define CORVANE_CORE_ENTRY_POINTS_H_

#include <cstdint>
#include <type_traits>

namespace corvane {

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

}  // namespace corvane

#endif  // CORVANE_CORE_ENTRY_POINTS_H_
