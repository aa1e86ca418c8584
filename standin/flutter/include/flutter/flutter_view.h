// The engine's view as the host sees it: a child window to put in its own.
#ifndef FLUTTER_FLUTTER_VIEW_H_
#define FLUTTER_FLUTTER_VIEW_H_

#include <windows.h>

#include "flutter_windows.h"

namespace flutter {

class FlutterView {
 public:
  explicit FlutterView(FlutterDesktopViewRef view) : view_(view) {}

  FlutterView(const FlutterView&) = delete;
  FlutterView& operator=(const FlutterView&) = delete;

  HWND GetNativeWindow() const { return FlutterDesktopViewGetHWND(view_); }

 private:
  FlutterDesktopViewRef view_;
};

}  // namespace flutter

#endif  // FLUTTER_FLUTTER_VIEW_H_
