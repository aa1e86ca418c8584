/*
 * Ties a messenger's working life to an owning object, which creates it with the sinks, forwards
 * deliveries and shuts it down at the latest on destruction.
 */
#include "engine/engine_messenger.h"

#include <utility>

#include "engine/desktop_messenger.h"

namespace flutter {

EngineMessenger::EngineMessenger(MessengerSinks sinks)
    : messenger_(FlutterDesktopMessenger::Create(std::move(sinks))) {}

EngineMessenger::~EngineMessenger() {
  // Shutdown comes first because the messenger may be gone after Release.
  messenger_->Shutdown();
  messenger_->Release();
}

ResponseId EngineMessenger::Deliver(const std::string& channel,
                                    const uint8_t* message,
                                    size_t size,
                                    const ResponseIdListener& before_dispatch) {
  return messenger_->Deliver(channel, message, size, before_dispatch);
}

void EngineMessenger::Shutdown() {
  messenger_->Shutdown();
}

}  // namespace flutter
