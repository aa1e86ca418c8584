/* The engine's messenger as plain C: platform messages between native code
   and the Dart side, by channel name.

   Threads: callbacks run on the engine's platform thread, and
   FlutterDesktopMessengerSetCallback belongs on that thread too. A response
   may be sent from any thread; one sent from another thread should be sent
   while the messenger is locked and only if it is still available:

     FlutterDesktopMessengerLock(messenger);
     if (FlutterDesktopMessengerIsAvailable(messenger)) {
       FlutterDesktopMessengerSendResponse(messenger, handle, data, size);
     }
     FlutterDesktopMessengerUnlock(messenger);

   The messenger object lives until its last reference is released, also
   after its engine is gone; it is then unavailable and ignores what it is
   asked to do. */
#ifndef FLUTTER_MESSENGER_H_
#define FLUTTER_MESSENGER_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "flutter_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FlutterDesktopMessenger* FlutterDesktopMessengerRef;

/* Identifies one incoming message until it has been answered. Opaque. */
typedef struct FlutterDesktopMessageResponseHandleData FlutterDesktopMessageResponseHandle;

/* The answer to a message sent with FlutterDesktopMessengerSendWithReply.
   Called exactly once; with no data (null, 0) when there was no answer. */
typedef void (*FlutterDesktopBinaryReply)(const uint8_t* data, size_t data_size, void* user_data);

typedef struct {
  /* sizeof(FlutterDesktopMessage), for later growth. */
  size_t struct_size;
  const char* channel;
  const uint8_t* message;
  size_t message_size;
  /* Answer with FlutterDesktopMessengerSendResponse, exactly once. */
  const FlutterDesktopMessageResponseHandle* response_handle;
} FlutterDesktopMessage;

typedef void (*FlutterDesktopMessageCallback)(FlutterDesktopMessengerRef messenger,
                                              const FlutterDesktopMessage* message,
                                              void* user_data);

/* Sends a message without wanting an answer. False when it could not be
   sent. */
FLUTTER_EXPORT bool FlutterDesktopMessengerSend(FlutterDesktopMessengerRef messenger,
                                                const char* channel,
                                                const uint8_t* message,
                                                const size_t message_size);

/* Sends a message whose answer goes to `reply`. When this returns false the
   reply is never called. */
FLUTTER_EXPORT bool FlutterDesktopMessengerSendWithReply(FlutterDesktopMessengerRef messenger,
                                                         const char* channel,
                                                         const uint8_t* message,
                                                         const size_t message_size,
                                                         const FlutterDesktopBinaryReply reply,
                                                         void* user_data);

/* Answers an incoming message. Only the first answer for a handle counts;
   later ones, and answers once the messenger is unavailable, are dropped. */
FLUTTER_EXPORT void FlutterDesktopMessengerSendResponse(
    FlutterDesktopMessengerRef messenger,
    const FlutterDesktopMessageResponseHandle* handle,
    const uint8_t* data,
    size_t data_length);

/* Routes the channel's incoming messages to `callback`, replacing any
   earlier one; a null callback unbinds the channel, whose messages are then
   answered with no data. */
FLUTTER_EXPORT void FlutterDesktopMessengerSetCallback(FlutterDesktopMessengerRef messenger,
                                                       const char* channel,
                                                       FlutterDesktopMessageCallback callback,
                                                       void* user_data);

/* Takes one more reference and returns the messenger. */
FLUTTER_EXPORT FlutterDesktopMessengerRef
FlutterDesktopMessengerAddRef(FlutterDesktopMessengerRef messenger);

/* Gives one reference back; the last one frees the messenger. */
FLUTTER_EXPORT void FlutterDesktopMessengerRelease(FlutterDesktopMessengerRef messenger);

/* Whether the engine still runs. Meaningful while the messenger is locked. */
FLUTTER_EXPORT bool FlutterDesktopMessengerIsAvailable(FlutterDesktopMessengerRef messenger);

/* Holds off the engine's shutdown until FlutterDesktopMessengerUnlock.
   Not recursive. Returns the messenger. */
FLUTTER_EXPORT FlutterDesktopMessengerRef
FlutterDesktopMessengerLock(FlutterDesktopMessengerRef messenger);

FLUTTER_EXPORT void FlutterDesktopMessengerUnlock(FlutterDesktopMessengerRef messenger);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif /* FLUTTER_MESSENGER_H_ */
