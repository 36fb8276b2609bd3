#pragma once

#include <functional>

#include "platform/async/future.h"

namespace tessarel {

// A counted hold that keeps delivery work alive where the platform would otherwise stop a backgrounded process.
// Here the platform's start and stop return at once and only the count remains. Main loop only; one per process.
class AndroidRecordingDelivery {
 public:
  [[nodiscard]] static AndroidRecordingDelivery& instance();

  // Counts the work in, runs it and counts it out however it ends; its outcome is passed on unchanged.
  [[nodiscard]] platform::Future<void> hold(std::function<platform::Future<void>()> work);

  // Works holding now.
  [[nodiscard]] int count() const { return count_; }

 private:
  AndroidRecordingDelivery() = default;
  static platform::Future<void> holding(AndroidRecordingDelivery* self, std::function<platform::Future<void>()> work);

  int count_ = 0;
};

}  // namespace tessarel
