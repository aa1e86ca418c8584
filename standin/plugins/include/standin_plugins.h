// The registration functions of the plugin stand-ins, and the app_links
// export a second start uses to hand its launch to the running instance.
#ifndef CORVANE_STANDIN_PLUGINS_STANDIN_PLUGINS_H_
#define CORVANE_STANDIN_PLUGINS_STANDIN_PLUGINS_H_

#include <windows.h>

#include "flutter_plugin_registrar.h"

#ifdef CORVANE_PLUGIN_IMPLEMENTATION
#define CORVANE_PLUGIN_API extern "C" __declspec(dllexport)
#else
#define CORVANE_PLUGIN_API extern "C" __declspec(dllimport)
#endif

CORVANE_PLUGIN_API void AppLinksPluginCApiRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);
CORVANE_PLUGIN_API void ConnectivityPlusWindowsPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);
CORVANE_PLUGIN_API void FlutterSecureStorageWindowsPluginRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);
CORVANE_PLUGIN_API void PermissionHandlerWindowsPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);
CORVANE_PLUGIN_API void ScreenRetrieverPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);
CORVANE_PLUGIN_API void TrayManagerPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);
CORVANE_PLUGIN_API void UrlLauncherWindowsRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);
CORVANE_PLUGIN_API void WindowManagerPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);
CORVANE_PLUGIN_API void WindowsNotificationPluginCApiRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);

// Hands this launch's command line to the instance that owns `window`.
CORVANE_PLUGIN_API void SendAppLink(HWND window);

// The firebase_core plugin is linked into the executable, which exports its
// registration function.
extern "C" __declspec(dllexport) void FirebaseCorePluginCApiRegisterWithRegistrar(
    FlutterDesktopPluginRegistrarRef registrar);

#endif  // CORVANE_STANDIN_PLUGINS_STANDIN_PLUGINS_H_
