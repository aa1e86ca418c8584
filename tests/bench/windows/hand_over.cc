// The least a second start must do, in plain Win32: find the first
// instance's window, hand it this launch's command line by WM_COPYDATA (as
// the app_links stand-in sends it, so the first instance does the same work
// on receipt), bring its window to the front, and end. The floor of a second
// start of the host; it imports no library of the bundle.
//
// Built a second time with CORVANE_BENCH_THROUGH_PLUGIN, it narrows the
// library search as the host does first and hands the window to the
// app_links plugin's SendAppLink instead, as the host must: the same
// hand-over with the plugin's own share (its library and the engine's it
// imports) included.
#include <windows.h>

#include <cwchar>

#ifdef CORVANE_BENCH_THROUGH_PLUGIN
#include "app_links/app_links_plugin_c_api.h"
#endif

namespace {

constexpr wchar_t kHostWindowClass[] = L"FLUTTER_MIRL_WIN32_WINDOW";
// The mark the app_links stand-in looks for on a WM_COPYDATA.
constexpr ULONG_PTR kAppLinkTag = 0x4C41564B;

#ifndef CORVANE_BENCH_THROUGH_PLUGIN
void SendCommandLine(HWND window) {
  const wchar_t* command_line = GetCommandLineW();
  COPYDATASTRUCT data{};
  data.dwData = kAppLinkTag;
  data.cbData = static_cast<DWORD>((std::wcslen(command_line) + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(command_line);
  SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                      5000, nullptr);
}
#endif

void Raise(HWND window) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  GetWindowPlacement(window, &placement);
  switch (placement.showCmd) {
    case SW_SHOWMINIMIZED:
      ShowWindow(window, SW_RESTORE);
      break;
    case SW_SHOWMAXIMIZED:
      ShowWindow(window, SW_SHOWMAXIMIZED);
      break;
    default:
      ShowWindow(window, SW_SHOWNORMAL);
      break;
  }
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  SetForegroundWindow(window);
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
#ifdef CORVANE_BENCH_THROUGH_PLUGIN
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  SetDllDirectoryW(L"");
#endif
  const HWND existing = FindWindowW(kHostWindowClass, nullptr);
  if (existing == nullptr) {
    return 1;
  }
#ifdef CORVANE_BENCH_THROUGH_PLUGIN
  SendAppLink(existing);
#else
  SendCommandLine(existing);
#endif
  Raise(existing);
  return 0;
}
