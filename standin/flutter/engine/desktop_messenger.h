// The messenger object behind FlutterDesktopMessengerRef. An engine makes
// one, delivers the Dart side's messages through it on its platform thread
// and shuts it down when it stops; the object itself lives until the last
// reference is released. Nothing in it is shared between messengers, so
// several engines can run in one process.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_DESKTOP_MESSENGER_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_DESKTOP_MESSENGER_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/messenger_sinks.h"
#include "flutter_messenger.h"
#include "flutter_standin_answers.h"

struct FlutterDesktopMessenger {
 private:
  // Lets only Create construct, while make_unique may call the constructor.
  struct CreationKey {
    explicit CreationKey() = default;
  };

 public:
  // The new messenger carries one reference, the caller's.
  static FlutterDesktopMessengerRef Create(flutter::MessengerSinks sinks);

  FlutterDesktopMessenger(CreationKey key, flutter::MessengerSinks sinks);

  FlutterDesktopMessenger(const FlutterDesktopMessenger&) = delete;
  FlutterDesktopMessenger& operator=(const FlutterDesktopMessenger&) = delete;

  void AddRef();
  void Release();

  // Engine side. Hands an incoming message to its channel's callback on the
  // calling thread, or answers it with no data when the channel has none.
  // Returns the id its answer will carry; 0 once shut down. `before_dispatch`,
  // when given, learns the id before anyone can answer: an answer may reach
  // the response sink from another thread before Deliver returns.
  flutter::ResponseId Deliver(const std::string& channel,
                              const uint8_t* message,
                              size_t size,
                              const flutter::ResponseIdListener& before_dispatch = nullptr);

  // Engine side. Waits for whoever holds the lock and for sinks in use, then
  // makes the messenger unavailable for good: callbacks, open answers and
  // sinks are dropped. Not to be called from inside a sink.
  void Shutdown();

  // The C interface.
  bool Send(const char* channel,
            const uint8_t* message,
            size_t size,
            FlutterDesktopBinaryReply reply,
            void* user_data);
  void SendResponse(const FlutterDesktopMessageResponseHandle* handle,
                    const uint8_t* data,
                    size_t size);
  void SetCallback(const char* channel, FlutterDesktopMessageCallback callback, void* user_data);
  bool IsAvailable() const;
  void Lock();
  void Unlock();

  // Stand-in only (flutter_standin_answers.h).
  void DropResponse(const FlutterDesktopMessageResponseHandle* handle);
  FlutterStandinAnswerFaults AnswerFaults() const;

 private:
  friend struct std::default_delete<FlutterDesktopMessenger>;

  struct ChannelCallback {
    FlutterDesktopMessageCallback function = nullptr;
    void* user_data = nullptr;
  };

  // Marks a sink as in use for its lifetime, so Shutdown waits for it.
  class SinkUse;

  ~FlutterDesktopMessenger() = default;

  std::atomic<size_t> references_{1};

  // What Lock and Unlock hold. Shutdown takes it too, so a reply that found
  // the messenger available under the lock completes before shutdown.
  // Nothing else takes it, so SendResponse under the lock cannot deadlock.
  std::mutex lock_mutex_;

  mutable std::mutex state_mutex_;
  std::condition_variable sinks_idle_;
  bool available_ = true;
  size_t sinks_in_use_ = 0;
  flutter::MessengerSinks sinks_;
  std::map<std::string, ChannelCallback> callbacks_;
  std::set<flutter::ResponseId> unanswered_;
  flutter::ResponseId last_response_id_ = 0;
  FlutterStandinAnswerFaults answer_faults_{};
};

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_DESKTOP_MESSENGER_H_
