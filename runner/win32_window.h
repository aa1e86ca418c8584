// The application's top-level window: fixed size, given in logical pixels and
// scaled to the DPI of the monitor it opens on, with one child window that
// fills its client area, and a title bar that follows the system's light or
// dark app theme. It decides what closing means, and ends when the logon
// session ends or an end is requested; what ending means beyond the window
// is the caller's. It knows nothing of Flutter: a subclass supplies the
// content through the virtual hooks.
#ifndef CORVANE_RUNNER_WIN32_WINDOW_H_
#define CORVANE_RUNNER_WIN32_WINDOW_H_

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "base/instance_names.h"

namespace corvane {

class Win32Window {
 public:
  struct Point {
    int x;
    int y;
  };
  struct Size {
    int width;
    int height;
  };

  Win32Window() = default;
  virtual ~Win32Window();

  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the hidden window scaled to the monitor's DPI and runs
  // OnWindowCreated. False when anything fails.
  bool Open(const std::wstring& title, Point origin, Size size);

  void Reveal();

  // What the process does when it must end now: the logon session ends
  // (WM_ENDSESSION with a non-zero wparam; the Restart Manager's close is
  // one) or RequestEnd asked for it. It runs on the window's thread once the
  // content and the native window are gone, so that no second start finds
  // this instance any more, and before the message loop is told to end. It
  // must return in bounded time.
  void SetEndHandler(std::function<void()> on_end) { on_end_ = std::move(on_end); }

  // From any thread: asks the window to end as at the end of the session.
  static void RequestEnd(HWND window);

  // The messages that end the process (the session's end and RequestEnd's).
  // They are the window's own: whatever else sees the window's messages
  // first must let them through, or it could keep the process from ending.
  static bool IsEndMessage(UINT message);

  // Makes `content` a child that fills the client area and has the focus.
  void AttachContent(HWND content);

  RECT ClientArea() const;

  HWND window() const { return window_; }

  // Restores another instance's window and brings it to the front.
  static void RaiseExistingWindow(HWND window);

 protected:
  virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  // Runs once the native window exists; false fails Open.
  virtual bool OnWindowCreated();

  // Releases the content before the native window goes.
  virtual void OnTeardown();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static void RegisterWindowClass();

  // Forgets the native window, tears the content down and ends the message
  // loop. The native window itself is left alive, hidden.
  void Dismiss();
  void Teardown();

  // The end of the session or a requested end: see SetEndHandler.
  void EndNow();

  bool ending_ = false;
  std::function<void()> on_end_;
  HWND window_ = nullptr;
  // The native window for as long as it exists, also after Dismiss forgot
  // it: the object unhooks itself from a window that outlives it.
  HWND hooked_window_ = nullptr;
  HWND content_ = nullptr;
  double scale_factor_ = 1.0;
};

}  // namespace corvane

#endif  // CORVANE_RUNNER_WIN32_WINDOW_H_
