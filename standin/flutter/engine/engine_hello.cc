/*
 * Packs the engine's start-up description and its registrar names into one map with string keys
 * and serialises it with Flutter's standard codec.
 */
#include "engine/engine_hello.h"

#include <memory>

#include "flutter/encodable_value.h"
#include "flutter/standard_message_codec.h"

namespace flutter {
namespace {

// Each text needs its own EncodableValue to sit in a list. No texts give an empty list, so the key
// is still present in the map.
EncodableValue StringList(const std::vector<std::string>& texts) {
  EncodableList list;
  list.reserve(texts.size());
  for (const std::string& text : texts) {
    list.emplace_back(text);
  }
  return EncodableValue(std::move(list));
}

}  // namespace

std::vector<uint8_t> EncodeEngineHello(const EngineDescription& description,
                                       const std::vector<std::string>& plugin_registrars) {
  const EncodableValue hello(EncodableMap{
      {EncodableValue("entrypointArguments"), StringList(description.entrypoint_arguments)},
      {EncodableValue("assetsPath"), EncodableValue(description.assets_path)},
      {EncodableValue("icuDataPath"), EncodableValue(description.icu_data_path)},
      {EncodableValue("aotLibraryPath"), EncodableValue(description.aot_library_path)},
      {EncodableValue("entrypoint"), EncodableValue(description.entrypoint)},
      {EncodableValue("pluginRegistrars"), StringList(plugin_registrars)},
      {EncodableValue("optionalLibrary"), EncodableValue(description.optional_library)},
  });
  // EncodeMessage returns an owning pointer that dies with this statement, so the bytes are copied
  // into the result first.
  return *StandardMessageCodec::GetInstance().EncodeMessage(hello);
}

}  // namespace flutter
