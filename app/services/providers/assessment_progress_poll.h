#pragma once

#include <chrono>
#include <memory>

#include "platform/async/future.h"
#include "platform/async/single_flight_poll.h"

namespace tessarel {

// The poll of an assessment screen's controller while the backend works on the assessment: single-flight passes
// every interval, started only while the owner's `needed` holds; a tick that finds it no longer holding stops the
// poll instead of running a pass, and a tick after the owner went or was disposed does nothing.
//
// A member of its controller; main loop only. `Owner` offers isDisposed(); the poll holds it weakly.
class AssessmentProgressPoll {
 public:
  template <class Owner>
  using Needed = bool (Owner::*)() const;
  template <class Owner>
  using Pass = platform::Future<void> (*)(std::shared_ptr<Owner>);

  AssessmentProgressPoll() = default;
  AssessmentProgressPoll(const AssessmentProgressPoll&) = delete;
  AssessmentProgressPoll& operator=(const AssessmentProgressPoll&) = delete;

  // Starts ticking unless it ticks already, the owner is disposed or the poll is not needed.
  template <class Owner>
  void startIfNeeded(const std::shared_ptr<Owner>& owner, std::chrono::milliseconds interval, Needed<Owner> needed,
                     Pass<Owner> pass) {
    if (!owner || owner->isDisposed() || poll_.isActive() || !(owner.get()->*needed)()) return;
    std::weak_ptr<Owner> weak = owner;
    poll_.start(interval, [this, weak, needed, pass] {
      const std::shared_ptr<Owner> self = weak.lock();
      if (!self || self->isDisposed()) return platform::Future<void>::ready();
      if (!(self.get()->*needed)()) {
        poll_.stop();
        return platform::Future<void>::ready();
      }
      return pass(self);
    });
  }
  void stop() { poll_.stop(); }

  [[nodiscard]] bool isActive() const { return poll_.isActive(); }

 private:
  platform::SingleFlightPoll poll_;
};

}  // namespace tessarel
