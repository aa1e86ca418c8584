/* The tray_manager plugin's registration with the engine. */
#ifndef TRAY_MANAGER_PLUGIN_H_
#define TRAY_MANAGER_PLUGIN_H_

#include "flutter_plugin_registrar.h"

#ifdef TRAY_MANAGER_PLUGIN_IMPLEMENTATION
#define TRAY_MANAGER_PLUGIN_API __declspec(dllexport)
#else
/* Chosen unless TRAY_MANAGER_PLUGIN_IMPLEMENTATION is set, which the build defining the function
   needs. */
#define TRAY_MANAGER_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Keep this in step with the declaration of the same function in standin_plugins.h. */
TRAY_MANAGER_PLUGIN_API void TrayManagerPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* TRAY_MANAGER_PLUGIN_H_ */
