// Plugins whose work the host never sees: their stand-ins only take part in
// registration. The registration function's name comes from the build.
#include "standin_plugins.h"

void CORVANE_PLUGIN_REGISTER_FUNCTION(FlutterDesktopPluginRegistrarRef) {}
