// The simulated core's entry points as the tests call them.
#ifndef CORVANE_TESTS_APP_OP_SIM_ENTRY_POINTS_H_
#define CORVANE_TESTS_APP_OP_SIM_ENTRY_POINTS_H_

#include <array>

#include "standin/app_op/tests/loaded_library.h"

namespace corvane::app_op_sim {

inline constexpr std::array<const char*, 15> kEntryPointNames = {
    "op_tunnel_init", "op_install_driver", "op_tunnel_property", "op_tunnel_option",
    "op_tunnel_and_proxy_loop", "op_tunnel_exit", "op_tunnel_on", "op_tunnel_off",
    "op_proxy_on", "op_proxy_off", "op_device_id", "op_version",
    "op_detect_vm", "op_repair_network", "op_uninstall_driver"};

using VoidFn = void (*)();
using IntFn = int (*)();
using TextFn = const char* (*)();
using InitFn = void (*)(const char*, const char*, const char*, const char*, const char*,
                        const char*);
using OptionFn = void (*)(const char*, const char*);
using PropertyFn = const char* (*)(const char*);
using DetectVmFn = int (*)(const char*);

// Every slot null when the library does not export that name.
struct SimEntryPoints {
  explicit SimEntryPoints(const LoadedLibrary& library)
      : tunnel_init(library.Find<InitFn>("op_tunnel_init")),
        main_loop(library.Find<VoidFn>("op_tunnel_and_proxy_loop")),
        tunnel_option(library.Find<OptionFn>("op_tunnel_option")),
        tunnel_on(library.Find<IntFn>("op_tunnel_on")),
        proxy_on(library.Find<VoidFn>("op_proxy_on")),
        tunnel_off(library.Find<VoidFn>("op_tunnel_off")),
        proxy_off(library.Find<VoidFn>("op_proxy_off")),
        tunnel_exit(library.Find<VoidFn>("op_tunnel_exit")),
        tunnel_property(library.Find<PropertyFn>("op_tunnel_property")),
        version(library.Find<TextFn>("op_version")),
        device_id(library.Find<TextFn>("op_device_id")),
        detect_vm(library.Find<DetectVmFn>("op_detect_vm")),
        install_driver(library.Find<IntFn>("op_install_driver")),
        uninstall_driver(library.Find<IntFn>("op_uninstall_driver")),
        repair_network(library.Find<VoidFn>("op_repair_network")) {}

  InitFn tunnel_init;
  VoidFn main_loop;
  OptionFn tunnel_option;
  IntFn tunnel_on;
  VoidFn proxy_on;
  VoidFn tunnel_off;
  VoidFn proxy_off;
  VoidFn tunnel_exit;
  PropertyFn tunnel_property;
  TextFn version;
  TextFn device_id;
  DetectVmFn detect_vm;
  IntFn install_driver;
  IntFn uninstall_driver;
  VoidFn repair_network;
};

}  // namespace corvane::app_op_sim

#endif  // CORVANE_TESTS_APP_OP_SIM_ENTRY_POINTS_H_
