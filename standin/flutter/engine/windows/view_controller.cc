/*
 * Takes over an engine, gets it running and ties it to a new view, then passes redraws and
 * top-level window messages on to it.
 */
#include "engine/windows/view_controller.h"

#include <utility>

std::unique_ptr<FlutterDesktopViewController> FlutterDesktopViewController::Create(
    int width,
    int height,
    std::unique_ptr<FlutterDesktopEngine> engine) {
  if (engine == nullptr || (!engine->running() && !engine->Run(nullptr))) {
    return nullptr;
  }
  auto controller = std::make_unique<FlutterDesktopViewController>(CreationKey());
  controller->engine_ = std::move(engine);
  controller->engine_->set_owned_by_controller();
  controller->view_ = FlutterDesktopView::Create(width, height, controller->engine_.get());
  // Returning here destroys the controller, and the engine with it.
  if (controller->view_ == nullptr) {
    return nullptr;
  }
  controller->engine_->set_view(controller->view_.get());
  return controller;
}

FlutterDesktopViewController::FlutterDesktopViewController(CreationKey /*key*/) {}

FlutterDesktopViewController::~FlutterDesktopViewController() {
  if (engine_ != nullptr) {
    // The engine lets go of its view before the view is destroyed, so it is not left with a
    // dangling pointer.
    engine_->set_view(nullptr);
  }
  view_.reset();
  engine_.reset();
}

void FlutterDesktopViewController::ForceRedraw() {
  // InvalidateRect with a null window would invalidate every window on the desktop.
  if (view_->window() != nullptr) {
    InvalidateRect(view_->window(), nullptr, FALSE);
  }
  engine_->ScheduleFrame();
}

std::optional<LRESULT> FlutterDesktopViewController::HandleTopLevelWindowProc(HWND window,
                                                                              UINT message,
                                                                              WPARAM wparam,
                                                                              LPARAM lparam) {
  // An empty result means that no delegate handled the message.
  return engine_->window_proc_delegates().Offer(window, message, wparam, lparam);
}
