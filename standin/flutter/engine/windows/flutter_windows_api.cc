// The engine, view controller and view functions as the library exports
// them. The C handles are the objects themselves; their ownership moves in
// and out of unique_ptrs here. A null handle does nothing.
#include "flutter_windows.h"

#include <memory>

#include "engine/windows/desktop_engine.h"
#include "engine/windows/desktop_view.h"
#include "engine/windows/view_controller.h"

FlutterDesktopEngineRef FlutterDesktopEngineCreate(
    const FlutterDesktopEngineProperties* engine_properties) {
  if (engine_properties == nullptr) {
    return nullptr;
  }
  // The unique_ptr lets go of the new engine, so the caller owns it until it destroys the handle
  // or passes it to a view controller.
  return FlutterDesktopEngine::Create(*engine_properties).release();
}

bool FlutterDesktopEngineDestroy(FlutterDesktopEngineRef engine) {
  // A controller holds its engine through a unique_ptr, so deleting the engine here as well would
  // free it twice. The caller gets false and the engine lives on.
  if (engine == nullptr || engine->owned_by_controller()) {
    return false;
  }
  const std::unique_ptr<FlutterDesktopEngine> destroyed(engine);
  return true;
}

bool FlutterDesktopEngineRun(FlutterDesktopEngineRef engine, const char* entry_point) {
  return engine != nullptr && engine->Run(entry_point);
}

FlutterDesktopViewControllerRef FlutterDesktopViewControllerCreate(int width,
                                                                   int height,
                                                                   FlutterDesktopEngineRef engine) {
  // This has to be checked before the unique_ptr below is made: a second owner for the same engine
  // would delete it again.
  if (engine == nullptr || engine->owned_by_controller()) {
    return nullptr;
  }
  // The temporary unique_ptr takes the engine whether or not creation succeeds. After this call
  // the caller must not destroy the engine handle itself, even when null comes back.
  return FlutterDesktopViewController::Create(width, height,
                                              std::unique_ptr<FlutterDesktopEngine>(engine))
      .release();
}

void FlutterDesktopViewControllerDestroy(FlutterDesktopViewControllerRef controller) {
  // The controller is deleted when this local goes out of scope; unique_ptr skips the delete for
  // null, so no check is needed.
  const std::unique_ptr<FlutterDesktopViewController> destroyed(controller);
}

FlutterDesktopEngineRef FlutterDesktopViewControllerGetEngine(
    FlutterDesktopViewControllerRef controller) {
  return controller != nullptr ? controller->engine() : nullptr;
}

FlutterDesktopViewRef FlutterDesktopViewControllerGetView(
    FlutterDesktopViewControllerRef controller) {
  return controller != nullptr ? controller->view() : nullptr;
}

void FlutterDesktopViewControllerForceRedraw(FlutterDesktopViewControllerRef controller) {
  if (controller != nullptr) {
    controller->ForceRedraw();
  }
}

bool FlutterDesktopViewControllerHandleTopLevelWindowProc(
    FlutterDesktopViewControllerRef controller,
    HWND hwnd,
    UINT message,
    WPARAM wparam,
    LPARAM lparam,
    LRESULT* result) {
  if (controller == nullptr) {
    return false;
  }
  // An empty optional means the message was not handled. The function then returns false and
  // leaves *result as the caller set it.
  const std::optional<LRESULT> handled =
      controller->HandleTopLevelWindowProc(hwnd, message, wparam, lparam);
  if (!handled) {
    return false;
  }
  // A caller that passes null for result still learns from the return value that the message was
  // handled.
  if (result != nullptr) {
    *result = *handled;
  }
  return true;
}

HWND FlutterDesktopViewGetHWND(FlutterDesktopViewRef view) {
  return view != nullptr ? view->window() : nullptr;
}

FlutterDesktopMessengerRef FlutterDesktopEngineGetMessenger(FlutterDesktopEngineRef engine) {
  return engine != nullptr ? engine->messenger() : nullptr;
}

FlutterDesktopPluginRegistrarRef FlutterDesktopEngineGetPluginRegistrar(
    FlutterDesktopEngineRef engine,
    const char* plugin_name) {
  return engine != nullptr ? engine->AddRegistrar(plugin_name) : nullptr;
}

void FlutterDesktopEngineSetNextFrameCallback(FlutterDesktopEngineRef engine,
                                              VoidCallback callback,
                                              void* user_data) {
  if (engine != nullptr) {
    engine->SetNextFrameCallback(callback, user_data);
  }
}

void FlutterDesktopEngineReloadSystemFonts(FlutterDesktopEngineRef /*engine*/) {}
