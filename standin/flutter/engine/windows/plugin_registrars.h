// The registrars an engine handed to plugins. A registrar handle is an id,
// never reused and looked up in a table of the live ones, so a plugin that
// keeps its handle beyond the engine's life holds something harmless: a
// stale handle finds no engine.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_PLUGIN_REGISTRARS_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_PLUGIN_REGISTRARS_H_

#include <mutex>
#include <string>
#include <vector>

#include "flutter_plugin_registrar.h"

struct FlutterDesktopEngine;

namespace flutter {

using RegistrarDestructionHandler = void (*)(FlutterDesktopPluginRegistrarRef);

class PluginRegistrars {
 public:
  explicit PluginRegistrars(FlutterDesktopEngine* engine) : engine_(engine) {}
  // The handles become stale.
  ~PluginRegistrars();

  PluginRegistrars(const PluginRegistrars&) = delete;
  PluginRegistrars& operator=(const PluginRegistrars&) = delete;

  // A new registrar; its name joins the list.
  FlutterDesktopPluginRegistrarRef Add(const std::string& name);

  // The names in request order; any thread.
  std::vector<std::string> Names() const;

  // Each registrar's destruction handler, once, in request order; the
  // handles are still live while they run.
  void RunDestructionHandlers();

  // The engine of a live handle; null for a stale or null one.
  static FlutterDesktopEngine* EngineOf(FlutterDesktopPluginRegistrarRef registrar);
  // Ignored for a stale handle.
  static void SetDestructionHandler(FlutterDesktopPluginRegistrarRef registrar,
                                    RegistrarDestructionHandler handler);

 private:
  FlutterDesktopEngine* const engine_;
  mutable std::mutex mutex_;
  std::vector<FlutterDesktopPluginRegistrarRef> handles_;
  std::vector<std::string> names_;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_PLUGIN_REGISTRARS_H_
