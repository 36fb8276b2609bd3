#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace tessarel::platform {

// The periodic poll of a controller, on the Clock. Its passes never overlap: a tick that finds the previous pass
// still running is skipped, so an older answer never overwrites a newer one. The pass handles its own failures; one
// it lets through is dropped.
//
// A member of its controller; main loop only. stop() (or destruction) cancels the timer at once; a pass under way
// runs to its end, and a restarted poll skips its ticks until it has.
class SingleFlightPoll {
 public:
  using Pass = std::function<Future<void>()>;

  SingleFlightPoll() = default;
  SingleFlightPoll(const SingleFlightPoll&) = delete;
  SingleFlightPoll& operator=(const SingleFlightPoll&) = delete;

  // Ticks every `interval`, the first after one interval, unless it is ticking already (then nothing changes).
  void start(std::chrono::milliseconds interval, Pass pass);
  void stop();

  [[nodiscard]] bool isActive() const { return timer_.isActive(); }
  [[nodiscard]] bool isPassRunning() const { return pass_->running; }

 private:
  struct PassState {
    bool running = false;
  };

  static void tick(const std::shared_ptr<PassState>& state, const Pass& pass);

  Timer timer_;
  std::shared_ptr<PassState> pass_ = std::make_shared<PassState>();
};

}  // namespace tessarel::platform
