#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel {
class LineItem;
}

namespace cadix {

// The one task timer of the program: which issue runs, the whole seconds counted since it started, and the time
// the issue had spent before.
struct TimerState {
  std::optional<std::string> issueId;
  std::int64_t elapsedSeconds = 0;
  double baseSeconds = 0.0;

  [[nodiscard]] TimerState copyWith(std::int64_t elapsed) const { return {issueId, elapsed, baseSeconds}; }
  [[nodiscard]] double totalSeconds() const { return baseSeconds + static_cast<double>(elapsedSeconds); }

  friend bool operator==(const TimerState&, const TimerState&) = default;
};

// Times one issue at a time: a one-second tick on the Clock counts locally, every sixtieth tick saves the total
// (single-flight: a tick that finds the previous save in flight skips; a failed save is logged and the next sends
// the full total again). Starting another issue stops and saves the running one first; stop saves and makes every
// issue list and issue detail refetch; reset zeroes the issue on the server without saving. Each write takes a
// TimerService over the current client. Main loop only; the tickers end with the notifier.
class TimerNotifier : public tessarel::platform::Notifier<TimerState>,
                      public std::enable_shared_from_this<TimerNotifier> {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;

  [[nodiscard]] TimerState build() override { return {}; }

  // A failure of the start write propagates (a stopped timer stays stopped and saved); the move to IN_PROGRESS
  // from no status, NOT_STARTED, QUEUED or DRAFT is best effort.
  [[nodiscard]] tessarel::platform::Future<void> start(Issue issue);
  // Nothing unless `issue` is the running one. A failed save propagates with the issue still remembered, so a
  // later stop retries it.
  [[nodiscard]] tessarel::platform::Future<void> stop(Issue issue);
  // Clears the local run when `issue` is the running one, then resets the issue on the server in every case.
  [[nodiscard]] tessarel::platform::Future<void> reset(Issue issue);

 private:
  using Self = std::weak_ptr<TimerNotifier>;

  [[nodiscard]] static tessarel::platform::Future<void> starting(Self self, tessarel::platform::Ref ref, Issue issue);
  [[nodiscard]] static tessarel::platform::Future<void> stoppingCurrent(Self self, tessarel::platform::Ref ref);
  [[nodiscard]] static tessarel::platform::Future<void> resetting(tessarel::platform::Ref ref, Issue issue);
  [[nodiscard]] static tessarel::platform::Future<void> saving(Self self, tessarel::platform::Ref ref, Issue issue,
                                                               double seconds);
  void startTickers();
  void cancelTickers();
  void saveElapsed();

  Issue issue_;
  // Counts every second and saves every sixtieth.
  tessarel::platform::Timer ticker_;
  bool saveInFlight_ = false;
  // The periodic saves run as the notifier's work and end with it.
  tessarel::platform::CancellationScope scope_;
};

// Kept for the life of the program.
extern const tessarel::platform::NotifierProvider<TimerNotifier> timerProvider;

}  // namespace cadix
