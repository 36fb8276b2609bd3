/*
 * Starts a pass on a timer tick unless the previous one still runs, which a flag shared with the
 * pass's completion tells.
 */
#include "platform/async/single_flight_poll.h"

namespace tessarel::platform {

void SingleFlightPoll::start(std::chrono::milliseconds interval, Pass pass) {
  if (timer_.isActive()) return;
  std::weak_ptr<PassState> weak = pass_;
  timer_ = Clock::current().periodic(interval, [weak, pass = std::move(pass)] {
    if (const auto state = weak.lock()) tick(state, pass);
  });
}

void SingleFlightPoll::stop() { timer_.cancel(); }

void SingleFlightPoll::tick(const std::shared_ptr<PassState>& state, const Pass& pass) {
  if (state->running) return;
  // Set before pass() is called, so that its completion, however early, clears the flag last.
  state->running = true;
  Future<void> running = pass();
  running.onComplete([state](const Future<void>& done) {
    (void)done.error();
    state->running = false;
  });
}

}  // namespace tessarel::platform
