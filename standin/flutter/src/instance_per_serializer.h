// The shared codec instances: one per serializer, made on first request and
// kept until the process ends, so references handed out stay valid.
#ifndef FLUTTER_SRC_INSTANCE_PER_SERIALIZER_H_
#define FLUTTER_SRC_INSTANCE_PER_SERIALIZER_H_

#include <map>
#include <memory>
#include <mutex>

#include "flutter/standard_codec_serializer.h"

namespace flutter {

template <typename Codec>
const Codec& InstancePerSerializer(const StandardCodecSerializer* serializer) {
  static std::mutex mutex;
  static std::map<const StandardCodecSerializer*, std::unique_ptr<Codec>> instances;
  if (serializer == nullptr) {
    serializer = &StandardCodecSerializer::GetInstance();
  }
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<Codec>& instance = instances[serializer];
  if (!instance) {
    instance = std::make_unique<Codec>(serializer);
  }
  return *instance;
}

}  // namespace flutter

#endif  // FLUTTER_SRC_INSTANCE_PER_SERIALIZER_H_
