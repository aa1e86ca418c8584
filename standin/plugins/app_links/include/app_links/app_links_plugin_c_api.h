/* The app_links plugin's C interface: its registration, and the hand-over of
   a second launch's app link to the instance that already runs. */
#ifndef APP_LINKS_PLUGIN_C_API_H_
#define APP_LINKS_PLUGIN_C_API_H_

#include <windows.h>

#include "flutter_plugin_registrar.h"

#ifdef APP_LINKS_PLUGIN_IMPLEMENTATION
#define APP_LINKS_PLUGIN_API __declspec(dllexport)
#else
#define APP_LINKS_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

APP_LINKS_PLUGIN_API void AppLinksPluginCApiRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);

/* Hands this launch's command line to the instance that owns `window`. */
APP_LINKS_PLUGIN_API void SendAppLink(HWND window);

#ifdef __cplusplus
}
#endif

#endif /* APP_LINKS_PLUGIN_C_API_H_ */
