#include "runner/engine_project.h"

namespace corvane {

EngineProject EngineProject::InFolder(const std::wstring& folder) {
  EngineProject project;
  project.assets_path = folder + L"\\flutter_assets";
  project.icu_data_path = folder + L"\\icudtl.dat";
  project.aot_library_path = folder + L"\\app.so";
  return project;
}

}  // namespace corvane
