// The application's top-level window: fixed size, given in logical pixels and
// scaled to the DPI of the monitor it opens on, with one child window that
// fills its client area, and a title bar that follows the system's light or
// dark app theme. It decides what closing means, and ends the process when
// the logon session ends or the Restart Manager closes the application; what
// ending needs beyond the window (the core) the entry point gives it. Of the
// Flutter engine it uses one function, the DPI of a monitor
// (FlutterDesktopGetDpiForMonitor); the content, the Flutter view, a
// subclass supplies through the virtual hooks.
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

  // What ending the process takes beyond the window, from the entry point.
  // Each runs on the window's thread and returns in bounded time.
  struct ProcessEnd {
    // Whether the core library is loaded, that is whether a switch-off may
    // be owed before the process may die.
    std::function<bool()> core_loaded;
    // The core switched off, exited and freed, with the window's thread
    // answering sent messages meanwhile; a call while one runs returns once
    // that one is done.
    std::function<void()> final_unload;
    // Ends the process with exit code 0; does not return.
    std::function<void()> end_process;
  };
  // Used when the logon session ends or the Restart Manager closes the
  // application (WM_QUERYENDSESSION, WM_ENDSESSION; see
  // runner/end_session_steps.h).
  void SetProcessEnd(ProcessEnd end) { process_end_ = std::move(end); }

  // The messages by which the system ends the process. They are the
  // window's own: whatever else sees the window's messages first must let
  // them through, or it could keep the process from ending.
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

  // Marks the native window as ending (kEndingWindowProperty): from then on
  // no start hands over to this instance, which is going away. Called before
  // the content or the core goes; once is enough.
  void MarkEnding();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static void RegisterWindowClass();

  // Marks the window as ending, forgets it, tears the content down and ends
  // the message loop. The native window itself is left alive, hidden.
  void Dismiss();
  void Teardown();

  // WM_QUERYENDSESSION and WM_ENDSESSION.
  void HandleEndSession(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  ProcessEnd process_end_;
  bool block_reason_set_ = false;
  HWND window_ = nullptr;
  // The native window for as long as it exists, also after Dismiss forgot
  // it: the object unhooks itself from a window that outlives it.
  HWND hooked_window_ = nullptr;
  HWND content_ = nullptr;
  double scale_factor_ = 1.0;
};

}  // namespace corvane

#endif  // CORVANE_RUNNER_WIN32_WINDOW_H_
