// The engine of a Dart project with its view: what a host window puts in
// as its content.
#ifndef FLUTTER_FLUTTER_VIEW_CONTROLLER_H_
#define FLUTTER_FLUTTER_VIEW_CONTROLLER_H_

#include <windows.h>

#include <memory>
#include <optional>

#include "flutter/dart_project.h"
#include "flutter/flutter_engine.h"
#include "flutter/flutter_view.h"
#include "flutter_windows.h"

namespace flutter {

class FlutterViewController {
 public:
  // Creates and runs the project's engine on the calling thread and makes
  // its view of the given size (physical pixels). On failure it writes
  // "Failed to create view controller." to standard error and has neither
  // engine nor view.
  FlutterViewController(int width, int height, const DartProject& project);
  // The view, the engine, its channels and its plugins go.
  virtual ~FlutterViewController();

  FlutterViewController(const FlutterViewController&) = delete;
  FlutterViewController& operator=(const FlutterViewController&) = delete;

  // Null when there is none.
  FlutterEngine* engine() const { return engine_.get(); }
  FlutterView* view() const { return view_.get(); }

  // A new frame is presented soon, from the message loop.
  void ForceRedraw();

  // The result of the plugin that handled the host window's message; none
  // when no plugin did.
  std::optional<LRESULT> HandleTopLevelWindowProc(HWND hwnd,
                                                  UINT message,
                                                  WPARAM wparam,
                                                  LPARAM lparam);

 private:
  FlutterDesktopViewControllerRef controller_ = nullptr;
  std::unique_ptr<FlutterEngine> engine_;
  std::unique_ptr<FlutterView> view_;
};

}  // namespace flutter

#endif  // FLUTTER_FLUTTER_VIEW_CONTROLLER_H_
