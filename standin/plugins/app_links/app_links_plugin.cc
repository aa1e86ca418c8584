// The app_links stand-in. A second start hands its command line to the running
// instance's window; this plugin in the running instance passes it on towards
// the Dart side on a channel of its own.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app_links/app_links_plugin_c_api.h"
#include "flutter/encodable_value.h"
#include "flutter/method_channel.h"
#include "flutter/plugin_registrar_windows.h"
#include "flutter/standard_method_codec.h"
#include "plugin_state.h"
#include "standin/text/utf8_text.h"

namespace corvane::plugins {
namespace {

constexpr char kChannelName[] = "standin/app_links";
// Marks our WM_COPYDATA among any other sender's.
constexpr ULONG_PTR kAppLinkTag = 0x4C41564B;  // "KVAL"

class AppLinksPlugin {
 public:
  explicit AppLinksPlugin(FlutterDesktopPluginRegistrarRef registrar)
      : registrar_(registrar),
        channel_(registrar_.messenger(), kChannelName, &flutter::StandardMethodCodec::GetInstance()) {
    delegate_ = registrar_.RegisterTopLevelWindowProcDelegate(
        [this](HWND, UINT message, WPARAM, LPARAM lparam) { return HandleMessage(message, lparam); });
  }

  ~AppLinksPlugin() { registrar_.UnregisterTopLevelWindowProcDelegate(delegate_); }

 private:
  std::optional<LRESULT> HandleMessage(UINT message, LPARAM lparam) {
    if (message != WM_COPYDATA) {
      return std::nullopt;
    }
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (data == nullptr || data->dwData != kAppLinkTag || data->lpData == nullptr) {
      return std::nullopt;
    }
    // The text is the sender's; only its own length is trusted, never a NUL.
    const auto* text = static_cast<const wchar_t*>(data->lpData);
    const size_t length = data->cbData / sizeof(wchar_t);
    std::wstring line(text, length);
    while (!line.empty() && line.back() == L'\0') {
      line.pop_back();
    }
    channel_.InvokeMethod("onAppLink",
                          std::make_unique<flutter::EncodableValue>(standin::WideToUtf8(line)));
    return TRUE;
  }

  flutter::PluginRegistrarWindows registrar_;
  flutter::MethodChannel<> channel_;
  int delegate_ = 0;
};

}  // namespace
}  // namespace corvane::plugins

void AppLinksPluginCApiRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar) {
  corvane::plugins::PluginState<corvane::plugins::AppLinksPlugin>::Create(registrar);
}

void SendAppLink(HWND window) {
  const wchar_t* command_line = GetCommandLineW();
  COPYDATASTRUCT data{};
  data.dwData = corvane::plugins::kAppLinkTag;
  data.cbData = static_cast<DWORD>((wcslen(command_line) + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(command_line);
  // Bounded: a hung instance must not hang this launch as well.
  SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, nullptr);
}
