#pragma once

#include "platform/async/future.h"

namespace tessarel {

// The hooks of an outside push-messaging service that this platform does not use: no messages are received, and
// nothing registers a background handler for them.
class PushNotificationService {
 public:
  // Run at sign-out: nothing to deregister here, so it completes at once.
  [[nodiscard]] static platform::Future<void> deregisterAndReset() { return platform::Future<void>::ready(); }
};

}  // namespace tessarel
