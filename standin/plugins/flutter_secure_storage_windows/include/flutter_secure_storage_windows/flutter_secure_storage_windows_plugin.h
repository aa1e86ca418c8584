/* The flutter_secure_storage_windows plugin's registration with the engine. */
#ifndef FLUTTER_SECURE_STORAGE_WINDOWS_PLUGIN_H_
#define FLUTTER_SECURE_STORAGE_WINDOWS_PLUGIN_H_

#include "flutter_plugin_registrar.h"

#ifdef FLUTTER_SECURE_STORAGE_WINDOWS_PLUGIN_IMPLEMENTATION
#define FLUTTER_SECURE_STORAGE_WINDOWS_PLUGIN_API __declspec(dllexport)
#else
/* Importing is the default, so the build that defines the function has to set
   FLUTTER_SECURE_STORAGE_WINDOWS_PLUGIN_IMPLEMENTATION. */
#define FLUTTER_SECURE_STORAGE_WINDOWS_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* C linkage leaves parameter types out of the name, so this must be kept matching
   standin_plugins.h by hand. */
FLUTTER_SECURE_STORAGE_WINDOWS_PLUGIN_API void FlutterSecureStorageWindowsPluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* FLUTTER_SECURE_STORAGE_WINDOWS_PLUGIN_H_ */
