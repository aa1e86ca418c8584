// A plugin's state lives as long as its registrar: the engine tells the
// plugin when the registrar goes, and the state goes with it.
#ifndef CORVANE_STANDIN_PLUGINS_PLUGIN_STATE_H_
#define CORVANE_STANDIN_PLUGINS_PLUGIN_STATE_H_

#include <memory>

#include "flutter_plugin_registrar.h"

namespace corvane::plugins {

template <typename Plugin>
class PluginState {
 public:
  static void Create(FlutterDesktopPluginRegistrarRef registrar) {
    if (registrar == nullptr) {
      return;
    }
    Slot() = std::make_unique<Plugin>(registrar);
    FlutterDesktopPluginRegistrarSetDestructionHandler(registrar, [](FlutterDesktopPluginRegistrarRef) {
      Slot().reset();
    });
  }

 private:
  static std::unique_ptr<Plugin>& Slot() {
    static std::unique_ptr<Plugin> plugin;
    return plugin;
  }
};

}  // namespace corvane::plugins

#endif  // CORVANE_STANDIN_PLUGINS_PLUGIN_STATE_H_
