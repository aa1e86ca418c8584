// The top-level window with the Flutter user interface inside: starts the
// engine, registers the plugins, binds the two channels of the bridge and
// shows the window with the first frame unless started with "--tray".
#ifndef CORVANE_RUNNER_FLUTTER_WINDOW_H_
#define CORVANE_RUNNER_FLUTTER_WINDOW_H_

#include <memory>

#include "flutter/flutter_view_controller.h"
#include "runner/engine_project.h"
#include "runner/win32_window.h"

namespace corvane {

class FlutterWindow : public Win32Window {
 public:
  explicit FlutterWindow(const EngineProject& project);
  ~FlutterWindow() override;

 protected:
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool OnWindowCreated() override;
  void OnTeardown() override;

 private:
  EngineProject project_;
  std::unique_ptr<flutter::FlutterViewController> view_controller_;
};

}  // namespace corvane

#endif  // CORVANE_RUNNER_FLUTTER_WINDOW_H_
