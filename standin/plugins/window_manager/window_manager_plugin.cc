// The window_manager stand-in: told over its channel, it takes WM_CLOSE over
// through the top-level window proc delegate, as the real plugin can when
// the user interface wants to decide about closing itself.
//
// It also answers wrongly on a channel of its own when asked to, so that
// tests can see the engine's count of wrong answers, and the verdict of the
// tests that rely on it, catch a handler in the host's process that answers
// a call twice or never.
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
constexpr char kFaultyChannelName[] = "standin/faulty_answers";

class WindowManagerPlugin {
 public:
  explicit WindowManagerPlugin(FlutterDesktopPluginRegistrarRef registrar)
      : registrar_(registrar),
        channel_(registrar_.messenger(), kChannelName, &flutter::StandardMethodCodec::GetInstance()),
        faulty_channel_(registrar_.messenger(), kFaultyChannelName, &flutter::StandardMethodCodec::GetInstance()) {
    faulty_channel_.SetMethodCallHandler(
        [](const flutter::MethodCall<>& call, std::unique_ptr<flutter::MethodResult<>> result) {
          if (call.method_name() == "answerTwice") {
            result->Success();
            result->Success();
          } else if (call.method_name() == "answerNever") {
            result.reset();
          } else {
            result->NotImplemented();
          }
        });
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
    faulty_channel_.SetMethodCallHandler(nullptr);
    channel_.SetMethodCallHandler(nullptr);
    registrar_.UnregisterTopLevelWindowProcDelegate(delegate_);
  }

 private:
  flutter::PluginRegistrarWindows registrar_;
  flutter::MethodChannel<> channel_;
  flutter::MethodChannel<> faulty_channel_;
  int delegate_ = 0;
  bool prevent_close_ = false;
};

}  // namespace
}  // namespace corvane::plugins

void WindowManagerPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar) {
  corvane::plugins::PluginState<corvane::plugins::WindowManagerPlugin>::Create(registrar);
}
