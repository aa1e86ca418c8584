// The view behind FlutterDesktopViewRef: a child window that shows the
// stand-in user interface and tells the engine when it has presented a
// frame. It is made under a message-only parent and visible in style, so it
// appears once the host has made it the child of a shown window.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_DESKTOP_VIEW_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_DESKTOP_VIEW_H_

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/windows/standin_ui.h"
#include "engine/windows/window_class.h"

struct FlutterDesktopEngine;

struct FlutterDesktopView {
 private:
  struct CreationKey {
    explicit CreationKey() = default;
  };

 public:
  // On the engine's platform thread; null when the window cannot be made.
  static std::unique_ptr<FlutterDesktopView> Create(int width,
                                                    int height,
                                                    FlutterDesktopEngine* engine);

  explicit FlutterDesktopView(CreationKey key, FlutterDesktopEngine* engine);
  ~FlutterDesktopView();

  FlutterDesktopView(const FlutterDesktopView&) = delete;
  FlutterDesktopView& operator=(const FlutterDesktopView&) = delete;

  // Null once the window has been destroyed with a parent of the host's.
  HWND window() const { return window_; }

  // The answer to a call of the user interface, on the platform thread.
  void ShowReply(int control_id, const std::vector<uint8_t>& reply);

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  // Sends a button's call the way Dart's calls come in.
  void SendCall(int control_id);

  flutter::ScopedWindowClass window_class_;
  FlutterDesktopEngine* const engine_;
  HWND window_ = nullptr;
  std::unique_ptr<flutter::StandinUi> ui_;
};

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_DESKTOP_VIEW_H_
