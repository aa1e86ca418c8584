// An engine running a Dart project. A view controller makes its own; an
// engine made on its own runs without a view once Run is called.
#ifndef FLUTTER_FLUTTER_ENGINE_H_
#define FLUTTER_FLUTTER_ENGINE_H_

#include <functional>
#include <memory>
#include <string>

#include "flutter/binary_messenger.h"
#include "flutter/binary_messenger_impl.h"
#include "flutter/dart_project.h"
#include "flutter/plugin_registry.h"
#include "flutter_windows.h"

namespace flutter {

class FlutterEngine : public PluginRegistry {
 public:
  // Creates the engine, not running yet. When that fails (a file of the
  // project is missing) the object has no engine handle.
  explicit FlutterEngine(const DartProject& project);
  // Shuts the engine down if it still owns it.
  ~FlutterEngine() override;

  // Runs the engine on the calling thread, without a view. False when there
  // is no engine or it runs already.
  bool Run();
  bool Run(const char* entry_point);

  // Destroys the engine this object owns; afterwards it has no handle.
  void ShutDown();

  // Never null. Without an engine handle it sends nothing.
  BinaryMessenger* messenger();

  // Runs `callback` once, on the platform thread, when the next frame has
  // been presented.
  void SetNextFrameCallback(std::function<void()> callback);

  void ReloadSystemFonts();

  // Null, with a line on standard error, when there is no engine handle.
  FlutterDesktopPluginRegistrarRef GetRegistrarForPlugin(const std::string& plugin_name) override;

 private:
  friend class FlutterViewController;

  // Gives the engine to a view controller; the handle stays usable for as
  // long as the controller keeps the engine.
  FlutterDesktopEngineRef RelinquishEngine();
  bool has_engine() const { return engine_ != nullptr; }

  static void OnNextFrame(void* user_data);

  FlutterDesktopEngineRef engine_ = nullptr;
  bool owns_engine_ = true;
  std::unique_ptr<BinaryMessengerImpl> messenger_;
  std::function<void()> next_frame_callback_;
};

}  // namespace flutter

#endif  // FLUTTER_FLUTTER_ENGINE_H_
