/* The connectivity_plus plugin's registration with the engine. */
#ifndef CONNECTIVITY_PLUS_WINDOWS_PLUGIN_H_
#define CONNECTIVITY_PLUS_WINDOWS_PLUGIN_H_

#include "flutter_plugin_registrar.h"

#ifdef CONNECTIVITY_PLUS_PLUGIN_IMPLEMENTATION
#define CONNECTIVITY_PLUS_PLUGIN_API __declspec(dllexport)
#else
/* Importing is the default, so the build that defines the function has to set
   CONNECTIVITY_PLUS_PLUGIN_IMPLEMENTATION. */
#define CONNECTIVITY_PLUS_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* standin_plugins.h declares this function too, so both signatures must change together. */
CONNECTIVITY_PLUS_PLUGIN_API void ConnectivityPlusWindowsPluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* CONNECTIVITY_PLUS_WINDOWS_PLUGIN_H_ */
