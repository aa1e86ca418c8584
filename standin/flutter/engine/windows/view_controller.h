// The view controller behind FlutterDesktopViewControllerRef: it owns the
// engine it took over and the engine's view.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_VIEW_CONTROLLER_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_VIEW_CONTROLLER_H_

#include <windows.h>

#include <memory>
#include <optional>

#include "engine/windows/desktop_engine.h"
#include "engine/windows/desktop_view.h"

struct FlutterDesktopViewController {
 private:
  struct CreationKey {
    explicit CreationKey() = default;
  };

 public:
  // Runs the engine on the calling thread unless it runs already and makes
  // its view. Null on failure; the engine is then gone.
  static std::unique_ptr<FlutterDesktopViewController>
  Create(int width, int height, std::unique_ptr<FlutterDesktopEngine> engine);

  explicit FlutterDesktopViewController(CreationKey key);
  // The view goes first, then the engine.
  ~FlutterDesktopViewController();

  FlutterDesktopViewController(const FlutterDesktopViewController&) = delete;
  FlutterDesktopViewController& operator=(const FlutterDesktopViewController&) = delete;

  FlutterDesktopEngine* engine() const { return engine_.get(); }
  FlutterDesktopView* view() const { return view_.get(); }

  // Repaints the view when it is shown, and presents a frame from the
  // message loop in any case.
  void ForceRedraw();

  std::optional<LRESULT> HandleTopLevelWindowProc(HWND window,
                                                  UINT message,
                                                  WPARAM wparam,
                                                  LPARAM lparam);

 private:
  std::unique_ptr<FlutterDesktopEngine> engine_;
  std::unique_ptr<FlutterDesktopView> view_;
};

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_VIEW_CONTROLLER_H_
