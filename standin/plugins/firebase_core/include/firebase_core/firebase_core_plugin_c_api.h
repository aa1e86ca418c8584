/* The firebase_core plugin's registration with the engine. The plugin, with
   the Firebase SDK, is a static library linked into the executable, which
   exports this function itself. */
#ifndef FIREBASE_CORE_PLUGIN_C_API_H_
#define FIREBASE_CORE_PLUGIN_C_API_H_

#include "flutter_plugin_registrar.h"

#ifdef __cplusplus
extern "C" {
#endif

void FirebaseCorePluginCApiRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* FIREBASE_CORE_PLUGIN_C_API_H_ */
