// The registrar functions as the library exports them. A stale or null
// registrar finds no engine and does nothing.
#include "flutter_plugin_registrar.h"

#include "engine/windows/desktop_engine.h"
#include "engine/windows/plugin_registrars.h"

FlutterDesktopMessengerRef FlutterDesktopPluginRegistrarGetMessenger(
    FlutterDesktopPluginRegistrarRef registrar) {
  // The handle is only a key into the process-wide table. It is never dereferenced, so one kept
  // after its engine was destroyed gives null here.
  FlutterDesktopEngine* engine = flutter::PluginRegistrars::EngineOf(registrar);
  return engine != nullptr ? engine->messenger() : nullptr;
}

void FlutterDesktopPluginRegistrarSetDestructionHandler(
    FlutterDesktopPluginRegistrarRef registrar,
    void (*callback)(FlutterDesktopPluginRegistrarRef)) {
  // No engine is looked up: the callback is stored in the handle's own table entry, where
  // RunDestructionHandlers finds it. A later call replaces the earlier callback, and null clears
  // it.
  flutter::PluginRegistrars::SetDestructionHandler(registrar, callback);
}

FlutterDesktopViewRef FlutterDesktopPluginRegistrarGetView(
    FlutterDesktopPluginRegistrarRef registrar) {
  FlutterDesktopEngine* engine = flutter::PluginRegistrars::EngineOf(registrar);
  return engine != nullptr ? engine->view() : nullptr;
}

void FlutterDesktopPluginRegistrarRegisterTopLevelWindowProcDelegate(
    FlutterDesktopPluginRegistrarRef registrar,
    FlutterDesktopWindowProcCallback delegate,
    void* user_data) {
  if (FlutterDesktopEngine* engine = flutter::PluginRegistrars::EngineOf(registrar)) {
    // user_data is given only at registration; Unregister names the delegate by registrar and
    // callback alone.
    engine->window_proc_delegates().Register(registrar, delegate, user_data);
  }
}

void FlutterDesktopPluginRegistrarUnregisterTopLevelWindowProcDelegate(
    FlutterDesktopPluginRegistrarRef registrar,
    FlutterDesktopWindowProcCallback delegate) {
  if (FlutterDesktopEngine* engine = flutter::PluginRegistrars::EngineOf(registrar)) {
    engine->window_proc_delegates().Unregister(registrar, delegate);
  }
}
