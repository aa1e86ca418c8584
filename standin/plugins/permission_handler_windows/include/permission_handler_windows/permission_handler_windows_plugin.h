/* The permission_handler_windows plugin's registration with the engine. */
#ifndef PERMISSION_HANDLER_WINDOWS_PLUGIN_H_
#define PERMISSION_HANDLER_WINDOWS_PLUGIN_H_

#include "flutter_plugin_registrar.h"

#ifdef PERMISSION_HANDLER_WINDOWS_PLUGIN_IMPLEMENTATION
#define PERMISSION_HANDLER_WINDOWS_PLUGIN_API __declspec(dllexport)
#else
/* Users of the header get the import form; the build that defines the function must set
   PERMISSION_HANDLER_WINDOWS_PLUGIN_IMPLEMENTATION to export it. */
#define PERMISSION_HANDLER_WINDOWS_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The same declaration stands in standin_plugins.h, and the two have to stay alike. */
PERMISSION_HANDLER_WINDOWS_PLUGIN_API void PermissionHandlerWindowsPluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* PERMISSION_HANDLER_WINDOWS_PLUGIN_H_ */
