// An engine's own hold on its messenger: it makes the messenger, delivers
// the Dart side's messages through it and, when the engine stops, shuts it
// down and lets go of its reference. Clients that still hold references keep
// the object, unavailable, until they release them.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_ENGINE_MESSENGER_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_ENGINE_MESSENGER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/messenger_sinks.h"
#include "flutter_messenger.h"

namespace flutter {

class EngineMessenger {
 public:
  explicit EngineMessenger(MessengerSinks sinks);
  // Shuts down, then releases the engine's reference.
  ~EngineMessenger();

  EngineMessenger(const EngineMessenger&) = delete;
  EngineMessenger& operator=(const EngineMessenger&) = delete;

  // For the C interface; valid while this object lives. Take a reference to
  // keep it longer.
  FlutterDesktopMessengerRef messenger() const { return messenger_; }

  // Delivers on the calling thread, which acts as the platform thread. The
  // answer reaches the response sink with the returned id, possibly before
  // this returns; `before_dispatch` learns the id before that can happen.
  // 0 once shut down.
  ResponseId Deliver(const std::string& channel,
                     const uint8_t* message,
                     size_t size,
                     const ResponseIdListener& before_dispatch = nullptr);

  // Makes the messenger unavailable for good; waits for sinks in use. Later
  // calls do nothing.
  void Shutdown();

 private:
  FlutterDesktopMessengerRef messenger_;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_ENGINE_MESSENGER_H_
