// A plugin's view of the engine: the messenger for its channels, the view,
// and a hook into the host's top-level window. Platform thread only. It may
// outlive the engine: the handle then finds nothing, the messenger sends
// nothing and GetView is null.
#ifndef FLUTTER_PLUGIN_REGISTRAR_WINDOWS_H_
#define FLUTTER_PLUGIN_REGISTRAR_WINDOWS_H_

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "flutter/binary_messenger.h"
#include "flutter/binary_messenger_impl.h"
#include "flutter/flutter_view.h"
#include "flutter_plugin_registrar.h"
#include "flutter_windows.h"

namespace flutter {

// Sees a message of the host's top-level window first; a value means it
// handled the message and is the result the window procedure returns.
using WindowProcDelegate = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class PluginRegistrarWindows {
 public:
  explicit PluginRegistrarWindows(FlutterDesktopPluginRegistrarRef registrar);
  // Its delegates stop seeing messages.
  virtual ~PluginRegistrarWindows();

  PluginRegistrarWindows(const PluginRegistrarWindows&) = delete;
  PluginRegistrarWindows& operator=(const PluginRegistrarWindows&) = delete;

  FlutterDesktopPluginRegistrarRef registrar() const { return registrar_; }

  BinaryMessenger* messenger() { return messenger_.get(); }

  // Null when the engine has no view (or has gone).
  FlutterView* GetView();

  // The first delegate that returns a value wins. A plugin's delegates are
  // asked in the order it registered them, all at the place among other
  // plugins' delegates where its first one was registered. Returns the id
  // to unregister it with.
  int RegisterTopLevelWindowProcDelegate(WindowProcDelegate delegate);
  void UnregisterTopLevelWindowProcDelegate(int id);

 private:
  static bool OnTopLevelWindowProc(HWND hwnd,
                                   UINT message,
                                   WPARAM wparam,
                                   LPARAM lparam,
                                   void* user_data,
                                   LRESULT* result);

  FlutterDesktopPluginRegistrarRef registrar_;
  std::unique_ptr<BinaryMessengerImpl> messenger_;
  FlutterDesktopViewRef view_handle_ = nullptr;
  std::unique_ptr<FlutterView> view_;
  // By id; ids grow, so this is registration order.
  std::map<int, WindowProcDelegate> delegates_;
  int last_delegate_id_ = 0;
};

}  // namespace flutter

#endif  // FLUTTER_PLUGIN_REGISTRAR_WINDOWS_H_
