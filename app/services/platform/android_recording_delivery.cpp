#include "app/services/platform/android_recording_delivery.h"

#include <exception>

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
  std::exception_ptr failure;
  try {
    platform::Future<void> running = work();
    co_await running;
  } catch (...) {
    failure = std::current_exception();
  }
  if (self->count_ > 0) --self->count_;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tessarel
