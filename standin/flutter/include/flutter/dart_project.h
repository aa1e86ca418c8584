// Where the compiled Dart application lies and how its entry point is
// called: what an engine is created from.
#ifndef FLUTTER_DART_PROJECT_H_
#define FLUTTER_DART_PROJECT_H_

#include <string>
#include <utility>
#include <vector>

namespace flutter {

class DartProject {
 public:
  // The application in `path`: "flutter_assets", "icudtl.dat" and "app.so"
  // in it. A relative path is taken relative to the executable's folder by
  // the engine.
  explicit DartProject(const std::wstring& path)
      : assets_path_(path + L"\\flutter_assets"),
        icu_data_path_(path + L"\\icudtl.dat"),
        aot_library_path_(path + L"\\app.so") {}

  // Empty for the default entry point.
  void set_dart_entrypoint(const std::string& entrypoint) { dart_entrypoint_ = entrypoint; }
  const std::string& dart_entrypoint() const { return dart_entrypoint_; }

  // UTF-8.
  void set_dart_entrypoint_arguments(std::vector<std::string> arguments) {
    dart_entrypoint_arguments_ = std::move(arguments);
  }
  const std::vector<std::string>& dart_entrypoint_arguments() const {
    return dart_entrypoint_arguments_;
  }

  void set_assets_path(const std::wstring& path) { assets_path_ = path; }
  void set_icu_data_path(const std::wstring& path) { icu_data_path_ = path; }
  void set_aot_library_path(const std::wstring& path) { aot_library_path_ = path; }
  const std::wstring& assets_path() const { return assets_path_; }
  const std::wstring& icu_data_path() const { return icu_data_path_; }
  const std::wstring& aot_library_path() const { return aot_library_path_; }

 private:
  std::wstring assets_path_;
  std::wstring icu_data_path_;
  std::wstring aot_library_path_;
  std::string dart_entrypoint_;
  std::vector<std::string> dart_entrypoint_arguments_;
};

}  // namespace flutter

#endif  // FLUTTER_DART_PROJECT_H_
