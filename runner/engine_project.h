// What the Flutter engine is started with: where the compiled Dart
// application lies and the arguments its entry point receives.
#ifndef CORVANE_RUNNER_ENGINE_PROJECT_H_
#define CORVANE_RUNNER_ENGINE_PROJECT_H_

#include <string>
#include <vector>

namespace corvane {

struct EngineProject {
  std::wstring assets_path;
  std::wstring icu_data_path;
  std::wstring aot_library_path;
  std::vector<std::string> entrypoint_arguments;

  // The three paths under `folder`. Relative folders stay relative: the
  // engine resolves them against the executable's folder.
  static EngineProject InFolder(const std::wstring& folder);
};

}  // namespace corvane

#endif  // CORVANE_RUNNER_ENGINE_PROJECT_H_
