#include "runner/win32_window.h"

#include "base/unique_handle.h"
#include "flutter_windows.h"
#include "runner/end_session_steps.h"
#include "runner/system_theme.h"

namespace corvane {
namespace {

constexpr double kBaseDpi = 96.0;
// A window of exactly this outer height (logical pixels) is only hidden when
// closed; any other height also ends the application.
constexpr double kHideOnlyHeight = 720.0;
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr WORD kIconResource = 101;

// Main thread only, like every window operation.
bool class_registered = false;

int Scale(int value, double scale) {
  return static_cast<int>(value * scale);
}

void EnableNonClientDpiScalingIfAvailable(HWND hwnd) {
  const UniqueModule user32(LoadLibraryA("User32.dll"));
  if (!user32) {
    return;
  }
  using EnableNonClientDpiScalingFn = BOOL(WINAPI*)(HWND);
  if (const auto enable = reinterpret_cast<EnableNonClientDpiScalingFn>(
          reinterpret_cast<void*>(GetProcAddress(user32.get(), "EnableNonClientDpiScaling")))) {
    enable(hwnd);
  }
}

}  // namespace

Win32Window::~Win32Window() {
  Teardown();
  // A window hidden by a close stands, marked as ending, until the core's
  // last unload is done; then it goes with this object, whose messages it
  // must not find on its way.
  if (hooked_window_ != nullptr) {
    const HWND window = hooked_window_;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    hooked_window_ = nullptr;
    DestroyWindow(window);
  }
  if (class_registered) {
    UnregisterClassW(kWindowClassName, nullptr);
    class_registered = false;
  }
}

void Win32Window::RegisterWindowClass() {
  if (class_registered) {
    return;
  }
  WNDCLASSW window_class{};
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kIconResource));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kWindowClassName;
  RegisterClassW(&window_class);
  class_registered = true;
}

bool Win32Window::Open(const std::wstring& title, Point origin, Size size) {
  Teardown();
  RegisterWindowClass();

  const POINT origin_point{origin.x, origin.y};
  const HMONITOR monitor = MonitorFromPoint(origin_point, MONITOR_DEFAULTTONEAREST);
  const double scale = FlutterDesktopGetDpiForMonitor(monitor) / kBaseDpi;

  const HWND created = CreateWindowExW(0, kWindowClassName, title.c_str(), kWindowStyle, Scale(origin.x, scale),
                                       Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale),
                                       nullptr, nullptr, GetModuleHandleW(nullptr), this);
  scale_factor_ = scale;
  if (created == nullptr) {
    return false;
  }
  ApplySystemTheme(created);
  return OnWindowCreated();
}

void Win32Window::Reveal() {
  ShowWindow(window_, SW_SHOWNORMAL);
}

void Win32Window::AttachContent(HWND content) {
  content_ = content;
  SetParent(content, window_);
  const RECT area = ClientArea();
  MoveWindow(content, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  SetFocus(content);
}

RECT Win32Window::ClientArea() const {
  RECT area{};
  GetClientRect(window_, &area);
  return area;
}

void Win32Window::RaiseExistingWindow(HWND window) {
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

bool Win32Window::IsEndMessage(UINT message) {
  return message == WM_QUERYENDSESSION || message == WM_ENDSESSION;
}

void Win32Window::MarkEnding() {
  if (hooked_window_ != nullptr) {
    // Only the property's presence counts; its value is no handle.
    SetPropW(hooked_window_, kEndingWindowProperty, reinterpret_cast<HANDLE>(1));
  }
}

void Win32Window::HandleEndSession(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  EndSessionMessage end{};
  end.kind = message == WM_QUERYENDSESSION ? EndSessionMessage::Kind::kQuery
             : wparam != 0                 ? EndSessionMessage::Kind::kEnd
                                           : EndSessionMessage::Kind::kCancelled;
  end.flags = lparam;
  end.core_loaded = process_end_.core_loaded && process_end_.core_loaded();
  end.block_reason_set = block_reason_set_;
  for (const EndSessionStep step : EndSessionSteps(end)) {
    switch (step) {
      case EndSessionStep::kSetBlockReason:
        // Counted as set whatever the call says: clearing a reason that
        // never took is harmless, and nothing else depends on it (Wine's
        // ShutdownBlockReasonCreate is a stub that fails).
        ShutdownBlockReasonCreate(hwnd, kShutdownBlockReason);
        block_reason_set_ = true;
        break;
      case EndSessionStep::kMarkEnding:
        MarkEnding();
        break;
      case EndSessionStep::kFinalUnload:
        if (process_end_.final_unload) {
          process_end_.final_unload();
        }
        break;
      case EndSessionStep::kClearBlockReason:
        ShutdownBlockReasonDestroy(hwnd);
        block_reason_set_ = false;
        break;
      case EndSessionStep::kEndProcess:
        // The window keeps its mark to the end: it outlives the return of the
        // process's termination for a moment, and a start that found it
        // unmarked would hand over to an instance that is gone.
        if (process_end_.end_process) {
          process_end_.end_process();
        }
        // Reached only when the entry point gave no end: the loop ends
        // instead, and the process with it.
        PostQuitMessage(0);
        break;
    }
  }
}

void Win32Window::Dismiss() {
  MarkEnding();
  window_ = nullptr;
  Teardown();
  PostQuitMessage(0);
}

void Win32Window::Teardown() {
  OnTeardown();
  if (window_ != nullptr) {
    // Its WM_DESTROY dismisses this object inside the call: the handle is
    // forgotten there, and the quit posted.
    const HWND window = window_;
    DestroyWindow(window);
    window_ = nullptr;
  }
}

LRESULT Win32Window::HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      Dismiss();
      return 0;

    case WM_SIZE:
      if (content_ != nullptr) {
        const RECT area = ClientArea();
        MoveWindow(content_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
      }
      return 0;

    case WM_ACTIVATE:
      if (content_ != nullptr) {
        SetFocus(content_);
      }
      return 0;

    case WM_CLOSE: {
      RECT outer{};
      GetWindowRect(window_, &outer);
      ShowWindow(window_, SW_HIDE);
      // Measured against the scale the window was opened at, also after it
      // moved to a monitor of another DPI.
      const double height = static_cast<double>(outer.bottom - outer.top) / scale_factor_;
      // The application ends: the window stays, hidden and marked as ending,
      // until the core's last unload is done, so that an end of the session
      // meanwhile still finds it to ask, and to hold the session up with its
      // reason.
      if (height != kHideOnlyHeight) {
        Dismiss();
      }
      return 0;
    }

    case WM_QUERYENDSESSION:
      HandleEndSession(hwnd, message, wparam, lparam);
      return TRUE;

    case WM_ENDSESSION:
      HandleEndSession(hwnd, message, wparam, lparam);
      return 0;

    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }

    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplySystemTheme(hwnd);
      return 0;

    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool Win32Window::OnWindowCreated() {
  return true;
}

void Win32Window::OnTeardown() {}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    EnableNonClientDpiScalingIfAvailable(hwnd);
    self->window_ = hwnd;
    self->hooked_window_ = hwnd;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  if (message == WM_NCDESTROY) {
    // A window must take its properties away before it is gone.
    RemovePropW(hwnd, kEndingWindowProperty);
  }
  if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
    if (message == WM_NCDESTROY) {
      self->hooked_window_ = nullptr;
    }
    return self->HandleMessage(hwnd, message, wparam, lparam);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace corvane
