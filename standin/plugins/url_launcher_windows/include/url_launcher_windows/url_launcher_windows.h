/* The url_launcher_windows plugin's registration with the engine. */
#ifndef URL_LAUNCHER_WINDOWS_H_
#define URL_LAUNCHER_WINDOWS_H_

#include "flutter_plugin_registrar.h"

#ifdef URL_LAUNCHER_WINDOWS_PLUGIN_IMPLEMENTATION
#define URL_LAUNCHER_WINDOWS_PLUGIN_API __declspec(dllexport)
#else
/* Importing is the default; the build that defines the function sets
   URL_LAUNCHER_WINDOWS_PLUGIN_IMPLEMENTATION. */
#define URL_LAUNCHER_WINDOWS_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The name has no "Plugin" in it, and standin_plugins.h repeats it in exactly this form. */
URL_LAUNCHER_WINDOWS_PLUGIN_API void UrlLauncherWindowsRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* URL_LAUNCHER_WINDOWS_H_ */
