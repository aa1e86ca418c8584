/*
 * Guards a C reply function so that it runs once: Send, destruction and being assigned over all go
 * through the same call.
 */
#include "engine/outgoing_reply.h"

#include <utility>

namespace flutter {

OutgoingReply::OutgoingReply(FlutterDesktopBinaryReply reply, void* user_data)
    : reply_(reply), user_data_(user_data) {}

OutgoingReply::~OutgoingReply() {
  Send(nullptr, 0);
}

OutgoingReply::OutgoingReply(OutgoingReply&& other) noexcept
    : reply_(std::exchange(other.reply_, nullptr)),
      user_data_(std::exchange(other.user_data_, nullptr)) {}

OutgoingReply& OutgoingReply::operator=(OutgoingReply&& other) noexcept {
  if (this != &other) {
    // The reply being replaced gets its empty answer now, or its sender would never hear back.
    Send(nullptr, 0);
    reply_ = std::exchange(other.reply_, nullptr);
    user_data_ = std::exchange(other.user_data_, nullptr);
  }
  return *this;
}

void OutgoingReply::Send(const uint8_t* data, size_t size) {
  // Cleared before the call, so a nested Send finds null and does nothing.
  const FlutterDesktopBinaryReply reply = std::exchange(reply_, nullptr);
  if (reply != nullptr) {
    reply(data, size, std::exchange(user_data_, nullptr));
  }
}

}  // namespace flutter
