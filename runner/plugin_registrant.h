// Registers the application's plugins with the engine, in name order.
#ifndef CORVANE_RUNNER_PLUGIN_REGISTRANT_H_
#define CORVANE_RUNNER_PLUGIN_REGISTRANT_H_

#include "flutter/plugin_registry.h"

namespace corvane {

void RegisterAppPlugins(flutter::PluginRegistry* registry);

}  // namespace corvane

#endif  // CORVANE_RUNNER_PLUGIN_REGISTRANT_H_
