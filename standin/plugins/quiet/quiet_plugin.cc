// Plugins whose work the host never sees: their stand-ins only take part in
// registration. The build names the plugin's header and its registration
// function.
#include CORVANE_PLUGIN_HEADER

void CORVANE_PLUGIN_REGISTER_FUNCTION(FlutterDesktopPluginRegistrarRef) {}
