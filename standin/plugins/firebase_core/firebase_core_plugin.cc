// The firebase_core stand-in: a static library, as the real plugin with its
// SDK is; the executable links it in and exports its registration function.
#include "firebase_core/firebase_core_plugin_c_api.h"

void FirebaseCorePluginCApiRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef) {}
