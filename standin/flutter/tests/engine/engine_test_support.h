// What the tests of the stand-in engine share: an application folder with
// the files an engine needs, pumping the test thread's message loop (the
// test thread is the engine's platform thread), a free port for the driver,
// and a way to play the Dart side from another thread meanwhile.
#ifndef CORVANE_TESTS_FLUTTER_ENGINE_ENGINE_TEST_SUPPORT_H_
#define CORVANE_TESTS_FLUTTER_ENGINE_ENGINE_TEST_SUPPORT_H_

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "flutter/dart_project.h"
#include "testing/engine_driver_client.h"

namespace corvane::testing {

inline constexpr std::chrono::milliseconds kPatience{20000};

// A folder beside the test executable holding "flutter_assets",
// "icudtl.dat" and "app.so", less the one named in `left_out`; removed
// again when the object goes.
class ApplicationFolder {
 public:
  enum class Piece { kNone, kAssets, kIcuData, kAotLibrary };

  explicit ApplicationFolder(Piece left_out = Piece::kNone);
  ~ApplicationFolder();

  ApplicationFolder(const ApplicationFolder&) = delete;
  ApplicationFolder& operator=(const ApplicationFolder&) = delete;

  // Relative to the executable's folder.
  const std::wstring& relative() const { return relative_; }
  std::filesystem::path absolute() const;

  flutter::DartProject Project() const { return flutter::DartProject(absolute().wstring()); }

 private:
  std::wstring relative_;
};

// Dispatches the thread's window messages until `condition` holds; false if
// it still does not after `limit`.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// For threads that run no message loop: checks `condition` every few
// milliseconds until it holds; false if it still does not after `limit`.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

// Runs `dart_side` on a thread of its own while this thread pumps messages,
// so the engine can deliver; returns when it has finished. The driver
// client's own time limits bound how long that takes.
void PlayDartSide(const std::function<void()>& dart_side);

}  // namespace corvane::testing

#endif  // CORVANE_TESTS_FLUTTER_ENGINE_ENGINE_TEST_SUPPORT_H_
