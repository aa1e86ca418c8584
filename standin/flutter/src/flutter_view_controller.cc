#include "flutter/flutter_view_controller.h"

#include <iostream>
#include <string>

namespace flutter {

FlutterViewController::FlutterViewController(int width, int height, const DartProject& project)
    : engine_(std::make_unique<FlutterEngine>(project)) {
  if (engine_->has_engine()) {
    // The controller takes the engine over, also when it fails: it has then
    // destroyed it.
    controller_ = FlutterDesktopViewControllerCreate(width, height, engine_->RelinquishEngine());
  }
  if (controller_ == nullptr) {
    std::cerr << std::string("Failed to create view controller.\n");
    engine_.reset();
    return;
  }
  if (FlutterDesktopViewRef view = FlutterDesktopViewControllerGetView(controller_)) {
    view_ = std::make_unique<FlutterView>(view);
  }
}

FlutterViewController::~FlutterViewController() {
  view_.reset();
  if (controller_ != nullptr) {
    FlutterDesktopViewControllerDestroy(controller_);
  }
  // Its engine handle went with the controller; the messenger it keeps is
  // unavailable now.
  engine_.reset();
}

void FlutterViewController::ForceRedraw() {
  FlutterDesktopViewControllerForceRedraw(controller_);
}

std::optional<LRESULT> FlutterViewController::HandleTopLevelWindowProc(HWND hwnd,
                                                                       UINT message,
                                                                       WPARAM wparam,
                                                                       LPARAM lparam) {
  LRESULT result = 0;
  if (!FlutterDesktopViewControllerHandleTopLevelWindowProc(controller_, hwnd, message, wparam,
                                                            lparam, &result)) {
    return std::nullopt;
  }
  return result;
}

}  // namespace flutter
