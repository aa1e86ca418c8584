/*
 * Maps response ids to destinations under one mutex, with each entry used for a single answer.
 */
#include "engine/response_router.h"

#include <utility>

namespace flutter {

void ResponseRouter::Expect(ResponseId id, Destination destination) {
  std::lock_guard<std::mutex> lock(mutex_);
  destinations_[id] = std::move(destination);
}

void ResponseRouter::Complete(ResponseId id, std::vector<uint8_t> response) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = destinations_.find(id);
  if (found == destinations_.end()) {
    return;
  }
  const Destination destination = std::move(found->second);
  // Removed before the call, so a second answer with this id finds nothing.
  destinations_.erase(found);
  destination(std::move(response));
}

void ResponseRouter::Clear() {
  // Declared before the lock, so the destinations are destroyed after the mutex is released.
  std::map<ResponseId, Destination> dropped;
  std::lock_guard<std::mutex> lock(mutex_);
  dropped.swap(destinations_);
}

}  // namespace flutter
