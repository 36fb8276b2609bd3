#pragma once

#include <functional>

#include "platform/async/clock.h"

namespace tessarel::platform {

// Notices when something that should keep talking (an event stream) falls silent for `timeout` on the Clock. A sign
// of life only notes the time; the one timer then waits out what is left of the timeout, so a busy stream does not
// cancel and start a timer per line. `onSilence` runs once per start, on the main loop, and may start the watch
// again or destroy its owner. Stopping or destroying the watch cancels the call. Main loop only.
class SilenceWatch {
 public:
  explicit SilenceWatch(Clock::Duration timeout) : timeout_(timeout) {}

  // Watches from now, replacing an earlier watch and its callback.
  void start(std::function<void()> onSilence);
  // A sign of life: the silence counts from now. Nothing when not watching.
  void noteLife();
  void stop();

  [[nodiscard]] bool isWatching() const { return timer_.isActive(); }
  [[nodiscard]] Clock::Duration timeout() const { return timeout_; }

 private:
  void wait(Clock::Duration left);
  void check();

  Clock::Duration timeout_;
  Clock::TimePoint lastLife_{};
  std::function<void()> onSilence_;
  Timer timer_;
};

}  // namespace tessarel::platform
