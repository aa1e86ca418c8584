// The C messenger functions, as the engine library exports them. A null
// messenger is tolerated everywhere and does nothing.
#include "flutter_messenger.h"

#include "engine/desktop_messenger.h"
#include "flutter_standin_answers.h"

// Takes the same path as the variant with a reply, but with a null reply function, so no answer is
// expected. A null messenger counts as a failed send.
bool FlutterDesktopMessengerSend(FlutterDesktopMessengerRef messenger,
                                 const char* channel,
                                 const uint8_t* message,
                                 const size_t message_size) {
  return messenger != nullptr && messenger->Send(channel, message, message_size, nullptr, nullptr);
}

bool FlutterDesktopMessengerSendWithReply(FlutterDesktopMessengerRef messenger,
                                          const char* channel,
                                          const uint8_t* message,
                                          const size_t message_size,
                                          const FlutterDesktopBinaryReply reply,
                                          void* user_data) {
  return messenger != nullptr && messenger->Send(channel, message, message_size, reply, user_data);
}

// The handle is the one that arrived as response_handle in the incoming message being answered.
void FlutterDesktopMessengerSendResponse(FlutterDesktopMessengerRef messenger,
                                         const FlutterDesktopMessageResponseHandle* handle,
                                         const uint8_t* data,
                                         size_t data_length) {
  if (messenger != nullptr) {
    messenger->SendResponse(handle, data, data_length);
  }
}

void FlutterDesktopMessengerSetCallback(FlutterDesktopMessengerRef messenger,
                                        const char* channel,
                                        FlutterDesktopMessageCallback callback,
                                        void* user_data) {
  if (messenger != nullptr) {
    messenger->SetCallback(channel, callback, user_data);
  }
}

// Returns its argument so that a caller can take and store a reference in one expression. Each
// reference taken needs its own Release.
FlutterDesktopMessengerRef FlutterDesktopMessengerAddRef(FlutterDesktopMessengerRef messenger) {
  if (messenger != nullptr) {
    messenger->AddRef();
  }
  return messenger;
}

// This may drop the last reference, so the caller must not use the pointer afterwards unless it
// holds another one.
void FlutterDesktopMessengerRelease(FlutterDesktopMessengerRef messenger) {
  if (messenger != nullptr) {
    messenger->Release();
  }
}

// The answer can be outdated at once unless the caller holds the lock, which Shutdown also takes.
// To reply from another thread, call Lock, then IsAvailable, then SendResponse, then Unlock.
bool FlutterDesktopMessengerIsAvailable(FlutterDesktopMessengerRef messenger) {
  return messenger != nullptr && messenger->IsAvailable();
}

// Blocks while another thread holds the lock. The mutex behind it is not recursive, so a thread
// must unlock before locking again.
FlutterDesktopMessengerRef FlutterDesktopMessengerLock(FlutterDesktopMessengerRef messenger) {
  if (messenger != nullptr) {
    messenger->Lock();
  }
  return messenger;
}

// Has to run on the thread that called Lock, as std::mutex requires.
void FlutterDesktopMessengerUnlock(FlutterDesktopMessengerRef messenger) {
  if (messenger != nullptr) {
    messenger->Unlock();
  }
}

void FlutterStandinMessengerDropResponse(FlutterDesktopMessengerRef messenger,
                                         const FlutterDesktopMessageResponseHandle* handle) {
  if (messenger != nullptr) {
    messenger->DropResponse(handle);
  }
}

// A null messenger yields a value-initialised result.
FlutterStandinAnswerFaults FlutterStandinMessengerAnswerFaults(FlutterDesktopMessengerRef messenger) {
  return messenger != nullptr ? messenger->AnswerFaults() : FlutterStandinAnswerFaults{};
}
