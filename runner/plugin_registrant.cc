#include "runner/plugin_registrant.h"

#include "standin_plugins.h"

namespace corvane {
namespace {

using RegisterFunction = void (*)(FlutterDesktopPluginRegistrarRef);

struct PluginRow {
  const char* name;
  RegisterFunction register_function;  // null: only the registrar is requested
};

const PluginRow kPlugins[] = {
    {"AppLinksPluginCApi", AppLinksPluginCApiRegisterWithRegistrar},
    {"ConnectivityPlusWindowsPlugin", ConnectivityPlusWindowsPluginRegisterWithRegistrar},
    {"FirebaseCorePluginCApi", FirebaseCorePluginCApiRegisterWithRegistrar},
    {"FlutterSecureStorageWindowsPlugin", FlutterSecureStorageWindowsPluginRegisterWithRegistrar},
    {"PermissionHandlerWindowsPlugin", PermissionHandlerWindowsPluginRegisterWithRegistrar},
    {"ScreenRetrieverPlugin", ScreenRetrieverPluginRegisterWithRegistrar},
    {"SentryFlutterPlugin", nullptr},
    {"TrayManagerPlugin", TrayManagerPluginRegisterWithRegistrar},
    {"UrlLauncherWindows", UrlLauncherWindowsRegisterWithRegistrar},
    {"WindowManagerPlugin", WindowManagerPluginRegisterWithRegistrar},
    {"WindowsNotificationPluginCApi", WindowsNotificationPluginCApiRegisterWithRegistrar},
};

}  // namespace

void RegisterAppPlugins(flutter::PluginRegistry* registry) {
  for (const PluginRow& plugin : kPlugins) {
    const FlutterDesktopPluginRegistrarRef registrar = registry->GetRegistrarForPlugin(plugin.name);
    if (plugin.register_function != nullptr) {
      plugin.register_function(registrar);
    }
  }
}

}  // namespace corvane
