/* The window_manager plugin's registration with the engine. */
#ifndef WINDOW_MANAGER_PLUGIN_H_
#define WINDOW_MANAGER_PLUGIN_H_

#include "flutter_plugin_registrar.h"

#ifdef WINDOW_MANAGER_PLUGIN_IMPLEMENTATION
#define WINDOW_MANAGER_PLUGIN_API __declspec(dllexport)
#else
#define WINDOW_MANAGER_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the plugin's state for this registrar; a null registrar is ignored, and a second
   registration replaces the state of the first. */
WINDOW_MANAGER_PLUGIN_API void WindowManagerPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* WINDOW_MANAGER_PLUGIN_H_ */
