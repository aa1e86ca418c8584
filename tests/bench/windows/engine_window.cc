// The stand-in engine hosting nothing: one top-level window of the host's
// size with the engine's view in it, shown at the engine's first frame as the
// host shows its own, and no channel bound. Built twice: without plugins, and
// with the host's plugins registered as the host registers them. Floors of
// the host's start-up and memory that hold what the engine (and the plugins)
// hold, so that what the host adds above them is ours.
#include <windows.h>

#include <memory>

#include "flutter/dart_project.h"
#include "flutter/flutter_view_controller.h"
#ifdef CORVANE_BENCH_WITH_PLUGINS
#include "runner/plugin_registrant.h"
#endif

namespace {

constexpr wchar_t kClassName[] = L"CorvaneBenchEngineWindow";

using Controller = std::unique_ptr<flutter::FlutterViewController>;

Controller* ControllerOf(HWND window) {
  return reinterpret_cast<Controller*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Controller* controller = ControllerOf(window);
  if (controller != nullptr && *controller) {
    if (const auto result = (*controller)->HandleTopLevelWindowProc(window, message, wparam, lparam)) {
      return *result;
    }
  }
  if (message == WM_DESTROY) {
    // The engine goes before its window, as the host's does.
    if (controller != nullptr) {
      controller->reset();
    }
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  if (RegisterClassExW(&window_class) == 0) {
    return 1;
  }
  Controller controller;
  const HWND window = CreateWindowExW(0, kClassName, L"Engine window", WS_OVERLAPPEDWINDOW, 30, 30, 420,
                                      719, nullptr, nullptr, instance, &controller);
  if (window == nullptr) {
    return 1;
  }
  RECT area{};
  GetClientRect(window, &area);
  controller = std::make_unique<flutter::FlutterViewController>(area.right - area.left,
                                                                area.bottom - area.top,
                                                                flutter::DartProject(L"data"));
  if (controller->engine() == nullptr || controller->view() == nullptr) {
    return 1;
  }
#ifdef CORVANE_BENCH_WITH_PLUGINS
  corvane::RegisterAppPlugins(controller->engine());
#endif
  const HWND view = controller->view()->GetNativeWindow();
  SetParent(view, window);
  MoveWindow(view, 0, 0, area.right - area.left, area.bottom - area.top, TRUE);
  controller->engine()->SetNextFrameCallback([window] { ShowWindow(window, SW_SHOWNORMAL); });
  controller->ForceRedraw();

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
