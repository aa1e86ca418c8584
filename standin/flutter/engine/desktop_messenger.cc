#include "engine/desktop_messenger.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A response handle is the message's id in pointer form; it is never
// dereferenced. Ids are not reused, so a stale handle cannot answer a newer
// message that happens to sit at the same address.
const FlutterDesktopMessageResponseHandle* HandleOf(flutter::ResponseId id) {
  return reinterpret_cast<const FlutterDesktopMessageResponseHandle*>(static_cast<uintptr_t>(id));
}

flutter::ResponseId IdOf(const FlutterDesktopMessageResponseHandle* handle) {
  return static_cast<flutter::ResponseId>(reinterpret_cast<uintptr_t>(handle));
}

std::vector<uint8_t> CopyBytes(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) {
    return {};
  }
  return std::vector<uint8_t>(data, data + size);
}

}  // namespace

class FlutterDesktopMessenger::SinkUse {
 public:
  // Acquire() tells whether the sink may be used; the destructor gives back
  // a successful acquisition.
  explicit SinkUse(FlutterDesktopMessenger* messenger) : messenger_(messenger) {}
  ~SinkUse() {
    if (acquired_) {
      std::lock_guard<std::mutex> lock(messenger_->state_mutex_);
      if (--messenger_->sinks_in_use_ == 0) {
        messenger_->sinks_idle_.notify_all();
      }
    }
  }

  SinkUse(const SinkUse&) = delete;
  SinkUse& operator=(const SinkUse&) = delete;

  // To be called with the state mutex held.
  void AcquireLocked() {
    ++messenger_->sinks_in_use_;
    acquired_ = true;
  }

 private:
  FlutterDesktopMessenger* messenger_;
  bool acquired_ = false;
};

FlutterDesktopMessengerRef FlutterDesktopMessenger::Create(flutter::MessengerSinks sinks) {
  // The reference count owns the object from here on; Release frees it.
  return std::make_unique<FlutterDesktopMessenger>(CreationKey(), std::move(sinks)).release();
}

FlutterDesktopMessenger::FlutterDesktopMessenger(CreationKey /*key*/, flutter::MessengerSinks sinks)
    : sinks_(std::move(sinks)) {}

void FlutterDesktopMessenger::AddRef() {
  references_.fetch_add(1, std::memory_order_relaxed);
}

void FlutterDesktopMessenger::Release() {
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    const std::unique_ptr<FlutterDesktopMessenger> last(this);
  }
}

flutter::ResponseId FlutterDesktopMessenger::Deliver(
    const std::string& channel,
    const uint8_t* message,
    size_t size,
    const flutter::ResponseIdListener& before_dispatch) {
  flutter::ResponseId id = 0;
  ChannelCallback callback;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    if (!available_) {
      return 0;
    }
    id = ++last_response_id_;
    unanswered_.insert(id);
    if (const auto found = callbacks_.find(channel); found != callbacks_.end()) {
      callback = found->second;
    }
  }
  if (before_dispatch) {
    before_dispatch(id);
  }
  // The callback runs without the state mutex: it usually answers at once,
  // and it may bind or unbind channels.
  if (callback.function == nullptr) {
    SendResponse(HandleOf(id), nullptr, 0);
    return id;
  }
  const FlutterDesktopMessage delivered{sizeof(FlutterDesktopMessage), channel.c_str(), message,
                                        size, HandleOf(id)};
  callback.function(this, &delivered, callback.user_data);
  return id;
}

void FlutterDesktopMessenger::Shutdown() {
  flutter::MessengerSinks retired_sinks;
  {
    const std::lock_guard<std::mutex> held(lock_mutex_);
    std::unique_lock<std::mutex> lock(state_mutex_);
    if (!available_) {
      return;
    }
    available_ = false;
  }
  {
    std::unique_lock<std::mutex> lock(state_mutex_);
    sinks_idle_.wait(lock, [this] { return sinks_in_use_ == 0; });
    retired_sinks = std::move(sinks_);
    sinks_ = {};
    callbacks_.clear();
    unanswered_.clear();
  }
  // The sinks belong to the engine; they go outside the mutex in case
  // letting go of them runs engine code.
}

bool FlutterDesktopMessenger::Send(const char* channel,
                                   const uint8_t* message,
                                   size_t size,
                                   FlutterDesktopBinaryReply reply,
                                   void* user_data) {
  if (channel == nullptr) {
    return false;
  }
  SinkUse use(this);
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    if (!available_ || !sinks_.outgoing) {
      return false;
    }
    use.AcquireLocked();
  }
  sinks_.outgoing(
      channel, CopyBytes(message, size),
      reply != nullptr ? flutter::OutgoingReply(reply, user_data) : flutter::OutgoingReply());
  return true;
}

void FlutterDesktopMessenger::SendResponse(const FlutterDesktopMessageResponseHandle* handle,
                                           const uint8_t* data,
                                           size_t size) {
  const flutter::ResponseId id = IdOf(handle);
  SinkUse use(this);
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    // Unknown, already answered, or shut down: nowhere for it to go.
    if (!available_) {
      return;
    }
    if (unanswered_.erase(id) == 0) {
      if (id != 0 && id <= last_response_id_) {
        ++answer_faults_.second_answers;
      }
      return;
    }
    if (!sinks_.response) {
      return;
    }
    use.AcquireLocked();
  }
  sinks_.response(id, CopyBytes(data, size));
}

void FlutterDesktopMessenger::DropResponse(const FlutterDesktopMessageResponseHandle* handle) {
  std::lock_guard<std::mutex> lock(state_mutex_);
  if (available_ && unanswered_.erase(IdOf(handle)) != 0) {
    ++answer_faults_.unanswered_results;
  }
}

FlutterStandinAnswerFaults FlutterDesktopMessenger::AnswerFaults() const {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return answer_faults_;
}

void FlutterDesktopMessenger::SetCallback(const char* channel,
                                          FlutterDesktopMessageCallback callback,
                                          void* user_data) {
  if (channel == nullptr) {
    return;
  }
  std::lock_guard<std::mutex> lock(state_mutex_);
  if (!available_) {
    return;
  }
  if (callback == nullptr) {
    callbacks_.erase(channel);
  } else {
    callbacks_[channel] = ChannelCallback{callback, user_data};
  }
}

bool FlutterDesktopMessenger::IsAvailable() const {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return available_;
}

void FlutterDesktopMessenger::Lock() {
  lock_mutex_.lock();
}

void FlutterDesktopMessenger::Unlock() {
  lock_mutex_.unlock();
}
