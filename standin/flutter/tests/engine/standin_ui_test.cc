#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flutter/encodable_value.h"
#include "flutter/method_call.h"
#include "flutter/method_channel.h"
#include "flutter/standard_method_codec.h"
#include "flutter_standin_ui.h"
#include "standin/flutter/tests/engine/engine_fixture.h"
#include "tests/support/environment.h"

namespace corvane::testing {
namespace {

using flutter::EncodableMap;
using flutter::EncodableValue;

std::string ExecutablePathUtf8() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return PathToUtf8(path);
}

std::wstring TextOf(HWND window) {
  // The length leaves out the terminator, but GetWindowTextW writes one, hence the extra
  // character. The text "ok" gets a buffer of 3 and is cut back to the 2 characters copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Null means either that the arguments are not a map or that the key is missing. The result points
// into the arguments and is good only as long as they are.
const EncodableValue* Find(const EncodableValue& arguments, const char* key) {
  const auto* map = std::get_if<EncodableMap>(&arguments);
  if (map == nullptr) {
    return nullptr;
  }
  const auto found = map->find(EncodableValue(key));
  return found == map->end() ? nullptr : &found->second;
}

// Holds copies, because the checks run after the handler has returned.
struct SeenCall {
  std::string method;
  EncodableValue arguments;
  bool on_platform_thread;
};

class StandinUiTest : public EngineTest {};

TEST_F(StandinUiTest, ButtonsSendTheEverydayCallsToTheHostAndShowOnlyTheReplies) {
  StartEngine();
  const DWORD platform_thread = GetCurrentThreadId();
  std::vector<SeenCall> seen;
  // This channel object is a temporary. The handler stays registered with the messenger under the
  // channel's name after the object is gone.
  flutter::MethodChannel<>(&messenger(), "com.tidewell.app/vpn",
                           &flutter::StandardMethodCodec::GetInstance())
      .SetMethodCallHandler([&](const flutter::MethodCall<>& call, auto result) {
        seen.push_back(
            {call.method_name(), *call.arguments(), GetCurrentThreadId() == platform_thread});
        if (call.method_name() == "get_tunnel_version") {
          result->Success(EncodableValue("sim-1.4.2"));
        } else if (call.method_name() == "on") {
          result->Error("already_tunnel_on", "The tunnel is already on");
        } else if (call.method_name() == "off") {
          result->NotImplemented();
        } else {
          result->Success();
        }
      });

  // The order matters: the expected method names, the indices into the seen calls and the lines of
  // the reply text below all follow it.
  const int buttons[] = {kFlutterStandinUiLoadCoreButton,    kFlutterStandinUiInitButton,
                         kFlutterStandinUiOnButton,          kFlutterStandinUiOffButton,
                         kFlutterStandinUiVersionButton,     kFlutterStandinUiAutoStartOnButton,
                         kFlutterStandinUiAutoStartOffButton};
  for (const int button : buttons) {
    const HWND control = GetDlgItem(view_window(), button);
    ASSERT_NE(control, nullptr) << "button " << button;
    // SendMessageW returns only when the click has been processed, so the clicks cannot overtake
    // one another.
    SendMessageW(control, BM_CLICK, 0, 0);
  }
  const HWND replies = GetDlgItem(view_window(), kFlutterStandinUiRepliesText);
  // Seven received calls are not enough to go on: the text must also have lost its last "waiting",
  // or it would be compared before the replies were in.
  ASSERT_TRUE(PumpUntil([&] {
    return seen.size() == std::size(buttons) &&
           TextOf(replies).find(L"waiting") == std::wstring::npos;
  }));

  std::vector<std::string> methods;
  for (const SeenCall& call : seen) {
    methods.push_back(call.method);
    EXPECT_TRUE(call.on_platform_thread) << call.method;
  }
  EXPECT_EQ(methods, (std::vector<std::string>{"access", "init", "on", "off", "get_tunnel_version",
                                               "set_auto_start", "set_auto_start"}));

  const std::string app_path = ExecutablePathUtf8();
  const EncodableValue& init = seen[1].arguments;
  EXPECT_EQ(*Find(init, "app"), EncodableValue("Corvane"));
  EXPECT_EQ(*Find(init, "taskName"), EncodableValue("Corvane"));
  EXPECT_EQ(*Find(init, "appPath"), EncodableValue(app_path));
  // These values depend on the machine, so only their presence and their being strings are
  // checked.
  for (const char* key :
       {"device_name", "device_brand", "device_model", "device_os_version", "data_path"}) {
    ASSERT_NE(Find(init, key), nullptr) << key;
    EXPECT_TRUE(std::holds_alternative<std::string>(*Find(init, key))) << key;
  }
  EXPECT_EQ(seen[2].arguments,
            EncodableValue(EncodableMap{{EncodableValue("useProxy"), EncodableValue("1")}}));
  // The last two clicks call the same method and differ only in "enable", which travels as the
  // text "1" or "0" and not as a boolean.
  for (const auto& [index, enable] : {std::pair{5, "1"}, std::pair{6, "0"}}) {
    EXPECT_EQ(seen[index].arguments, EncodableValue(EncodableMap{
                                         {EncodableValue("enable"), EncodableValue(enable)},
                                         {EncodableValue("taskName"), EncodableValue("Corvane")},
                                         {EncodableValue("appPath"), EncodableValue(app_path)},
                                     }));
  }

  // One line for each button in click order, with no line break after the last.
  EXPECT_EQ(TextOf(replies),
            L"Load core: ok\r\n"
            L"Init: ok\r\n"
            L"On: error already_tunnel_on: The tunnel is already on\r\n"
            L"Off: not implemented\r\n"
            L"Version: ok sim-1.4.2\r\n"
            L"Auto-start on: ok\r\n"
            L"Auto-start off: ok");
}

}  // namespace
}  // namespace corvane::testing
