/* What a plugin gets from the engine library: its registrar, and through it
   the messenger, the view and a hook into the host's top-level window.

   A registrar lives as long as its engine. A registrar handle that outlived
   its engine is recognised as stale, and every function here then does
   nothing and returns null. All of these belong on the platform thread. */
#ifndef FLUTTER_PLUGIN_REGISTRAR_H_
#define FLUTTER_PLUGIN_REGISTRAR_H_

#include <stdbool.h>
#include <windows.h>

#include "flutter_export.h"
#include "flutter_messenger.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FlutterDesktopPluginRegistrar* FlutterDesktopPluginRegistrarRef;
typedef struct FlutterDesktopView* FlutterDesktopViewRef;

/* Sees a message of the host's top-level window before the host does. True
   when it handled the message, with the result to return in *result. */
typedef bool (*FlutterDesktopWindowProcCallback)(HWND hwnd,
                                                 UINT uMsg,
                                                 WPARAM wParam,
                                                 LPARAM lParam,
                                                 void* user_data,
                                                 LRESULT* result);

/* The engine's messenger. */
FLUTTER_EXPORT FlutterDesktopMessengerRef
FlutterDesktopPluginRegistrarGetMessenger(FlutterDesktopPluginRegistrarRef registrar);

/* Called with the registrar when its engine is destroyed, while the
   messenger is still available; replaces an earlier handler. */
FLUTTER_EXPORT void FlutterDesktopPluginRegistrarSetDestructionHandler(
    FlutterDesktopPluginRegistrarRef registrar,
    void (*callback)(FlutterDesktopPluginRegistrarRef));

/* The view of the engine's view controller; null when there is none. */
FLUTTER_EXPORT FlutterDesktopViewRef
FlutterDesktopPluginRegistrarGetView(FlutterDesktopPluginRegistrarRef registrar);

/* Adds a delegate at the end of the engine's list; the same delegate of the
   same registrar again only changes its user data. */
FLUTTER_EXPORT void FlutterDesktopPluginRegistrarRegisterTopLevelWindowProcDelegate(
    FlutterDesktopPluginRegistrarRef registrar,
    FlutterDesktopWindowProcCallback delegate,
    void* user_data);

FLUTTER_EXPORT void FlutterDesktopPluginRegistrarUnregisterTopLevelWindowProcDelegate(
    FlutterDesktopPluginRegistrarRef registrar,
    FlutterDesktopWindowProcCallback delegate);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif /* FLUTTER_PLUGIN_REGISTRAR_H_ */
