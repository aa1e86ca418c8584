// The way back for the answer to a message that native code sent to the
// Dart side: the C reply function and its user data, called exactly once.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_OUTGOING_REPLY_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_OUTGOING_REPLY_H_

#include <cstddef>
#include <cstdint>

#include "flutter_messenger.h"

namespace flutter {

// Move-only. The first Send delivers the answer; an object dropped before
// any Send delivers no data, so the sender always hears back once and can
// free what it gave as user data.
class OutgoingReply {
 public:
  // For a message that wants no answer.
  OutgoingReply() = default;
  OutgoingReply(FlutterDesktopBinaryReply reply, void* user_data);
  ~OutgoingReply();

  OutgoingReply(OutgoingReply&& other) noexcept;
  OutgoingReply& operator=(OutgoingReply&& other) noexcept;
  OutgoingReply(const OutgoingReply&) = delete;
  OutgoingReply& operator=(const OutgoingReply&) = delete;

  // Whether an answer is still expected.
  bool pending() const { return reply_ != nullptr; }

  void Send(const uint8_t* data, size_t size);

 private:
  FlutterDesktopBinaryReply reply_ = nullptr;
  void* user_data_ = nullptr;
};

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_OUTGOING_REPLY_H_
