#include "platform/async/silence_watch.h"

#include <utility>

namespace tessarel::platform {

void SilenceWatch::start(std::function<void()> onSilence) {
  onSilence_ = std::move(onSilence);
  lastLife_ = Clock::current().now();
  wait(timeout_);
}

void SilenceWatch::noteLife() {
  if (timer_.isActive()) lastLife_ = Clock::current().now();
}

void SilenceWatch::stop() {
  timer_.cancel();
  onSilence_ = nullptr;
}

// The timer lives in the watch and dies with it, so `this` is alive whenever it fires.
void SilenceWatch::wait(Clock::Duration left) {
  timer_ = Clock::current().timer(left, [this] { check(); });
}

void SilenceWatch::check() {
  const auto silent = std::chrono::duration_cast<Clock::Duration>(Clock::current().now() - lastLife_);
  if (silent < timeout_) {
    wait(timeout_ - silent);
    return;
  }
  // Taken out first: the callback may start the watch again, or destroy it.
  std::function<void()> onSilence = std::move(onSilence_);
  onSilence_ = nullptr;
  if (onSilence) onSilence();
}

}  // namespace tessarel::platform
