/* The user interface that the stand-in engine shows in its view in place of
   the Dart application, so that the host can be tried by hand and driven by
   window messages.

   The view (window class FLUTTER_STANDIN_VIEW_CLASS) paints the client's
   name "Corvane" and holds one push button (class "BUTTON") per everyday
   call of the channel "com.tidewell.app/vpn", with the control ids below,
   and a static text (class "STATIC") with the last reply of each button.
   A click (BN_CLICKED, so BM_CLICK from another process works too) sends a
   standard-codec method call exactly as the Dart side would: through the
   engine's delivery queue, so it reaches the host's handler on the platform
   thread, in turn with every other platform message.

     Load core       "access", no arguments
     Init            "init" with "app" "Corvane", "device_name" (the
                     computer's name), "device_brand" "Stand-in",
                     "device_model" "Stand-in engine", "device_os_version"
                     (the system's version, e.g. "10.0.19045"), "data_path"
                     (%LOCALAPPDATA%\Corvane), "taskName" "Corvane" and
                     "appPath" (the executable's full path)
     On              "on" with "useProxy" "1"
     Off             "off"
     Version         "get_tunnel_version"
     Auto-start on   "set_auto_start" with "enable" "1", "taskName", "appPath"
     Auto-start off  "set_auto_start" with "enable" "0", "taskName", "appPath"

   All texts are UTF-8 on the channel. The reply text holds one line per
   button that was used, in button order, "<button>: <reply>", where the
   reply is "waiting", "ok", "ok <value>", "error <code>: <message>", "not
   implemented" or "unreadable reply". What a call sends (option values such
   as a token among them) is never shown. */
#ifndef FLUTTER_STANDIN_UI_H_
#define FLUTTER_STANDIN_UI_H_

#define FLUTTER_STANDIN_VIEW_CLASS L"CorvaneStandinFlutterView"

enum FlutterStandinUiControl {
  kFlutterStandinUiLoadCoreButton = 101,
  kFlutterStandinUiInitButton = 102,
  kFlutterStandinUiOnButton = 103,
  kFlutterStandinUiOffButton = 104,
  kFlutterStandinUiVersionButton = 105,
  kFlutterStandinUiAutoStartOnButton = 106,
  kFlutterStandinUiAutoStartOffButton = 107,
  kFlutterStandinUiRepliesText = 200
};

#endif /* FLUTTER_STANDIN_UI_H_ */
