// The application's top-level window: fixed size, given in logical pixels and
// scaled to the DPI of the monitor it opens on, with one child window that
// fills its client area, and a title bar that follows the system's light or
// dark app theme. It also holds the single-instance guard and decides what
// closing means. It knows nothing of Flutter: a subclass supplies the content
// through the virtual hooks.
#ifndef CORVANE_RUNNER_WIN32_WINDOW_H_
#define CORVANE_RUNNER_WIN32_WINDOW_H_

#include <windows.h>

#include <string>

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

  Win32Window();
  virtual ~Win32Window();

  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Takes the single-instance mutex, creates the hidden window scaled to the
  // monitor's DPI and runs OnWindowCreated. False when another instance holds
  // the mutex or anything fails.
  bool Open(const std::wstring& title, Point origin, Size size);

  // Shows the window; true when it was visible before.
  bool Reveal();

  void SetQuitWhenClosed(bool quit_when_closed) { quit_when_closed_ = quit_when_closed; }

  // Makes `content` a child that fills the client area and has the focus.
  void AttachContent(HWND content);

  RECT ClientArea() const;

  HWND window() const { return window_; }
  double scale_factor() const { return scale_factor_; }

  // Restores another instance's window and brings it to the front.
  static void RaiseExistingWindow(HWND window);

 protected:
  // Forgets the native window, tears the content down and, when asked,
  // ends the message loop. The hidden window stays until the process ends.
  virtual void Dismiss(bool post_quit);

  virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  // Runs once the native window exists; false fails Open.
  virtual bool OnWindowCreated();

  // Releases the content before the native window goes.
  virtual void OnTeardown();

  void Teardown();

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  static void RegisterWindowClass();

  bool quit_when_closed_ = false;
  HWND window_ = nullptr;
  // The native window for as long as it exists, also after Dismiss forgot
  // it: the object unhooks itself from a window that outlives it.
  HWND hooked_window_ = nullptr;
  HWND content_ = nullptr;
  double scale_factor_ = 1.0;
};

}  // namespace corvane

#endif  // CORVANE_RUNNER_WIN32_WINDOW_H_
