/* The windows_notification plugin's registration with the engine. */
#ifndef WINDOWS_NOTIFICATION_PLUGIN_C_API_H_
#define WINDOWS_NOTIFICATION_PLUGIN_C_API_H_

#include "flutter_plugin_registrar.h"

#ifdef WINDOWS_NOTIFICATION_PLUGIN_IMPLEMENTATION
#define WINDOWS_NOTIFICATION_PLUGIN_API __declspec(dllexport)
#else
/* Importing is the default, so the build that defines the function has to set
   WINDOWS_NOTIFICATION_PLUGIN_IMPLEMENTATION. */
#define WINDOWS_NOTIFICATION_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Declared in standin_plugins.h as well, so a change of signature has to be made in both. */
WINDOWS_NOTIFICATION_PLUGIN_API void WindowsNotificationPluginCApiRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* WINDOWS_NOTIFICATION_PLUGIN_C_API_H_ */
