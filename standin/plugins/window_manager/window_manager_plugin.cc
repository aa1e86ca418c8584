// The window_manager stand-in: told over its channel, it takes WM_CLOSE over
// through the top-level window proc delegate, as the real plugin can when
// the user interface wants to decide about closing itself.
#include <windows.h>

#include <memory>
#include <optional>

#include "flutter/encodable_value.h"
#include "flutter/method_channel.h"
#include "flutter/plugin_registrar_windows.h"
#include "flutter/standard_method_codec.h"
#include "plugin_state.h"
#include "window_manager/window_manager_plugin.h"

namespace corvane::plugins {
namespace {

constexpr char kChannelName[] = "standin/window_manager";

class WindowManagerPlugin {
 public:
  explicit WindowManagerPlugin(FlutterDesktopPluginRegistrarRef registrar)
      : registrar_(registrar),
        channel_(registrar_.messenger(), kChannelName, &flutter::StandardMethodCodec::GetInstance()) {
    channel_.SetMethodCallHandler([this](const flutter::MethodCall<>& call, std::unique_ptr<flutter::MethodResult<>> result) {
      if (call.method_name() != "setPreventClose") {
        result->NotImplemented();
        return;
      }
      const auto* prevent = std::get_if<bool>(call.arguments());
      prevent_close_ = prevent != nullptr && *prevent;
      result->Success();
    });
    delegate_ = registrar_.RegisterTopLevelWindowProcDelegate(
        [this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
          if (message == WM_CLOSE && prevent_close_) {
            return 0;
          }
          return std::nullopt;
        });
  }

  ~WindowManagerPlugin() {
    channel_.SetMethodCallHandler(nullptr);
    registrar_.UnregisterTopLevelWindowProcDelegate(delegate_);
  }

 private:
  flutter::PluginRegistrarWindows registrar_;
  flutter::MethodChannel<> channel_;
  int delegate_ = 0;
  bool prevent_close_ = false;
};

}  // namespace
}  // namespace corvane::plugins

void WindowManagerPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar) {
  corvane::plugins::PluginState<corvane::plugins::WindowManagerPlugin>::Create(registrar);
}
