// The plugins' hooks into the host's top-level window, in the order they
// were registered. Platform thread only.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_WINDOW_PROC_DELEGATES_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_WINDOW_PROC_DELEGATES_H_

#include <windows.h>

#include <optional>
#include <vector>

#include "flutter_plugin_registrar.h"

namespace flutter {

class WindowProcDelegates {
 public:
  // A delegate is one function of one registrar; registering it again only
  // changes its user data and keeps its place.
  void Register(FlutterDesktopPluginRegistrarRef owner,
                FlutterDesktopWindowProcCallback delegate,
                void* user_data);
  void Unregister(FlutterDesktopPluginRegistrarRef owner,
                  FlutterDesktopWindowProcCallback delegate);

  // The result of the first delegate that handles the message. A delegate
  // may register or unregister delegates while it runs; one unregistered
  // before its turn is not asked.
  std::optional<LRESULT> Offer(HWND window, UINT message, WPARAM wparam, LPARAM lparam) const;

 private:
  struct Entry {
    FlutterDesktopPluginRegistrarRef owner;
    FlutterDesktopWindowProcCallback delegate;
    void* user_data;
  };

  // Whether `entry` is that function of that registrar.
  static auto Is(FlutterDesktopPluginRegistrarRef owner,
                 FlutterDesktopWindowProcCallback delegate) {
    return [owner, delegate](const Entry& entry) {
      return entry.owner == owner && entry.delegate == delegate;
    };
  }

  std::vector<Entry> entries_;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_WINDOW_PROC_DELEGATES_H_
