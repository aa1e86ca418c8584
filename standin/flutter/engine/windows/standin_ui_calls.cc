/*
 * Turns a button's control id into the encoded bytes of a method call. EncodeUiCall gets the
 * method name and arguments from CallOf and passes them through the standard method codec. For the
 * init and auto-start calls, helpers read the details from the system at that moment; where a
 * Windows query fails they yield an empty string, and the call is still built. UiButtons and
 * CallOf cover the same ids, so a new button needs an entry in both.
 */
#include "engine/windows/standin_ui_calls.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "engine/windows/executable_path.h"
#include "flutter/encodable_value.h"
#include "flutter/method_call.h"
#include "flutter/standard_method_codec.h"
#include "flutter_standin_ui.h"
#include "standin/text/utf8_text.h"

namespace flutter {
namespace {

constexpr char kTaskName[] = "Corvane";

std::string ComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  // The size passed in counts the terminator.
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  return GetComputerNameW(name, &size) ? corvane::standin::WideToUtf8(name) : std::string();
}

// The version the system reports of itself, without the compatibility
// shims that GetVersionEx applies.
std::string SystemVersion() {
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  // ntdll.dll is mapped into every Windows process, so it need not be loaded; this handle adds no
  // reference and must not be freed.
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) {
    return {};
  }
  // Through the generic function type, which the compiler accepts as a
  // cast between unrelated function types.
  const auto get_version = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "RtlGetVersion")));
  OSVERSIONINFOW info{};
  // RtlGetVersion reads this size to learn which structure it was given, so it has to be set
  // before the call.
  info.dwOSVersionInfoSize = sizeof(info);
  // The result is an NTSTATUS, where 0 means success, unlike the BOOL of many Win32 functions.
  if (get_version == nullptr || get_version(&info) != 0) {
    return {};
  }
  // Major, minor and build are joined with dots, as in 10.0.19045.
  return std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
         std::to_string(info.dwBuildNumber);
}

std::string DataPath() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", folder, MAX_PATH);
  // Zero means the variable is unset or empty. For a value that does not fit, Windows returns the
  // size it needs, so a length of MAX_PATH or more means folder holds no usable path.
  if (length == 0 || length >= MAX_PATH) {
    return {};
  }
  return corvane::standin::WideToUtf8(folder) + "\\Corvane";
}

std::string AppPath() {
  return corvane::standin::WideToUtf8(ExecutablePath().wstring());
}

EncodableMap AutoStart(const char* enable) {
  // The switch travels as the text "1" or "0", not as a boolean. The taskName and appPath entries
  // match those Init sends.
  return EncodableMap{{EncodableValue("enable"), EncodableValue(enable)},
                      {EncodableValue("taskName"), EncodableValue(kTaskName)},
                      {EncodableValue("appPath"), EncodableValue(AppPath())}};
}

EncodableMap Init() {
  return EncodableMap{{EncodableValue("app"), EncodableValue("Corvane")},
                      {EncodableValue("device_name"), EncodableValue(ComputerName())},
                      {EncodableValue("device_brand"), EncodableValue("Stand-in")},
                      {EncodableValue("device_model"), EncodableValue("Stand-in engine")},
                      {EncodableValue("device_os_version"), EncodableValue(SystemVersion())},
                      {EncodableValue("data_path"), EncodableValue(DataPath())},
                      {EncodableValue("taskName"), EncodableValue(kTaskName)},
                      {EncodableValue("appPath"), EncodableValue(AppPath())}};
}

// A null EncodableValue stands for a call without arguments, while nullopt means that the id
// belongs to no button.
std::optional<std::pair<std::string, EncodableValue>> CallOf(int control_id) {
  switch (control_id) {
    case kFlutterStandinUiLoadCoreButton:
      return std::make_pair("access", EncodableValue());
    case kFlutterStandinUiInitButton:
      return std::make_pair("init", EncodableValue(Init()));
    case kFlutterStandinUiOnButton:
      return std::make_pair(
          "on", EncodableValue(EncodableMap{{EncodableValue("useProxy"), EncodableValue("1")}}));
    case kFlutterStandinUiOffButton:
      return std::make_pair("off", EncodableValue());
    case kFlutterStandinUiVersionButton:
      return std::make_pair("get_tunnel_version", EncodableValue());
    case kFlutterStandinUiAutoStartOnButton:
      return std::make_pair("set_auto_start", EncodableValue(AutoStart("1")));
    case kFlutterStandinUiAutoStartOffButton:
      return std::make_pair("set_auto_start", EncodableValue(AutoStart("0")));
    default:
      return std::nullopt;
  }
}

}  // namespace

const std::vector<UiButton>& UiButtons() {
  // Built once, at the first call, and kept until the process ends, so callers may hold the
  // reference.
  static const std::vector<UiButton> buttons = {
      {kFlutterStandinUiLoadCoreButton, L"Load core"},
      {kFlutterStandinUiInitButton, L"Init"},
      {kFlutterStandinUiOnButton, L"On"},
      {kFlutterStandinUiOffButton, L"Off"},
      {kFlutterStandinUiVersionButton, L"Version"},
      {kFlutterStandinUiAutoStartOnButton, L"Auto-start on"},
      {kFlutterStandinUiAutoStartOffButton, L"Auto-start off"},
  };
  return buttons;
}

std::optional<std::vector<uint8_t>> EncodeUiCall(int control_id) {
  std::optional<std::pair<std::string, EncodableValue>> call = CallOf(control_id);
  if (!call) {
    return std::nullopt;
  }
  // The method call owns its arguments, so they are moved out of call, which is not read again.
  const MethodCall<EncodableValue> method_call(
      call->first, std::make_unique<EncodableValue>(std::move(call->second)));
  // The codec returns a unique_ptr to the bytes; they are copied out before that temporary frees
  // them.
  return *StandardMethodCodec::GetInstance().EncodeMethodCall(method_call);
}

}  // namespace flutter
