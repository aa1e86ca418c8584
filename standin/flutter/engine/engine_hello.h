// The first message of every engine driver connection: what the engine was
// started with, as a standard-codec map on the channel "standin/engine".
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_ENGINE_HELLO_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_ENGINE_HELLO_H_

#include <cstdint>
#include <string>
#include <vector>

namespace flutter {

inline constexpr char kEngineHelloChannel[] = "standin/engine";

// The engine's start-up description, UTF-8, as given to engine creation.
struct EngineDescription {
  std::string assets_path;
  std::string icu_data_path;
  std::string aot_library_path;
  std::string entrypoint;
  std::vector<std::string> entrypoint_arguments;
  // Where the engine's optional library was found when it started; empty
  // when it was found nowhere.
  std::string optional_library;
};

// The map "entrypointArguments", "assetsPath", "icuDataPath",
// "aotLibraryPath", "entrypoint", "pluginRegistrars", "optionalLibrary".
std::vector<uint8_t> EncodeEngineHello(const EngineDescription& description,
                                       const std::vector<std::string>& plugin_registrars);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_ENGINE_HELLO_H_
