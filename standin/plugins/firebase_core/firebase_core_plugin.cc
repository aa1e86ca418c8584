// The firebase_core stand-in, linked into the executable, which exports its
// registration function as the real plugin's SDK requires.
#include "standin_plugins.h"

void FirebaseCorePluginCApiRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef) {}
