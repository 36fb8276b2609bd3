/*
 * Keeps a count of the works in progress, raised before a work starts and lowered once it has
 * settled, and hands the work's outcome to the caller.
 */
#include "app/services/platform/android_recording_delivery.h"

#include <utility>

#include "platform/async/owned_work.h"

namespace tessarel {

AndroidRecordingDelivery& AndroidRecordingDelivery::instance() {
  static AndroidRecordingDelivery hold;
  return hold;
}

platform::Future<void> AndroidRecordingDelivery::hold(std::function<platform::Future<void>()> work) {
  return holding(this, std::move(work));
}

platform::Future<void> AndroidRecordingDelivery::holding(AndroidRecordingDelivery* self,
                                                         std::function<platform::Future<void>()> work) {
  // The platform's "start" would be asked here when the count leaves 0, its "stop" when it drops below 1.
  ++self->count_;
  // The work is passed as a parameter, not captured: the coroutine's frame then keeps it alive
  // while it runs, whereas a capture would go with the temporary lambda.
  platform::Future<void> attempt = [](std::function<platform::Future<void>()> work) -> platform::Future<void> {
    platform::Future<void> running = work();
    co_await running;
  }(std::move(work));
  platform::Future<void> settling = platform::whenSettled(std::move(attempt), [self] {
    if (self->count_ > 0) --self->count_;
  });
  co_await settling;
}

}  // namespace tessarel
