// Where the answer to each platform message the engine delivered goes: back
// to the engine driver's client that sent it, or to the stand-in user
// interface.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_RESPONSE_ROUTER_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_RESPONSE_ROUTER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "engine/messenger_sinks.h"

namespace flutter {

class ResponseRouter {
 public:
  // Takes the answer. Runs under the router's lock, so that answers leave in
  // the order in which they came: it must be quick and must not come back
  // into the router.
  using Destination = std::function<void(std::vector<uint8_t> response)>;

  // To be called before the message can be answered, i.e. from the
  // delivery's ResponseIdListener.
  void Expect(ResponseId id, Destination destination);

  // From the messenger's response sink, on any thread. An answer nobody
  // expects is dropped.
  void Complete(ResponseId id, std::vector<uint8_t> response);

  // Forgets every destination; answers still to come are then dropped.
  void Clear();

 private:
  std::mutex mutex_;
  std::map<ResponseId, Destination> destinations_;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_RESPONSE_ROUTER_H_
