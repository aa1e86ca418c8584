#include "runner/plugin_registrant.h"

#include "app_links/app_links_plugin_c_api.h"
#include "connectivity_plus/connectivity_plus_windows_plugin.h"
#include "firebase_core/firebase_core_plugin_c_api.h"
#include "flutter_plugin_registrar.h"
#include "flutter_secure_storage_windows/flutter_secure_storage_windows_plugin.h"
#include "permission_handler_windows/permission_handler_windows_plugin.h"
#include "screen_retriever/screen_retriever_plugin.h"
#include "tray_manager/tray_manager_plugin.h"
#include "url_launcher_windows/url_launcher_windows.h"
#include "window_manager/window_manager_plugin.h"
#include "windows_notification/windows_notification_plugin_c_api.h"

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
