#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel::platform {

namespace detail {

// Shared by a Timer handle and the clock that fires it, so either may go first.
struct TimerCore {
  std::function<void()> callback;
  std::chrono::milliseconds interval{0};  // zero for a one-shot timer
  bool active = true;
  std::function<void()> release;  // lets the clock drop its own resources on cancel

  void fire();
  void cancel();
};

}  // namespace detail

// A scheduled callback; cancels it when destroyed. Move-only. A fired one-shot timer is no longer active.
class Timer {
 public:
  Timer() = default;
  explicit Timer(std::shared_ptr<detail::TimerCore> core) : core_(std::move(core)) {}
  Timer(Timer&& other) noexcept = default;
  Timer& operator=(Timer&& other) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  void cancel();
  [[nodiscard]] bool isActive() const;

 private:
  std::shared_ptr<detail::TimerCore> core_;
};

// The one source of time and timers. Timer callbacks run on the main loop. Code reads Clock::current() at the
// moment it needs it, so that tests can install a VirtualClock.
class Clock {
 public:
  using Duration = std::chrono::milliseconds;
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;

  // Monotonic time, for intervals.
  [[nodiscard]] virtual TimePoint now() const = 0;
  // Wall time in milliseconds since the Unix epoch.
  [[nodiscard]] virtual std::int64_t wallMillis() const = 0;

  [[nodiscard]] Timer timer(Duration delay, std::function<void()> callback);
  // Fires every `interval` (at least 1 ms), first after one interval.
  [[nodiscard]] Timer periodic(Duration interval, std::function<void()> callback);

  // Completes after `duration`. With a token, fails with CancelledError as soon as it is cancelled; so does a delay
  // whose timer the clock cancels (a virtual clock that goes first).
  [[nodiscard]] Future<void> delay(Duration duration);
  [[nodiscard]] Future<void> delay(Duration duration, CancellationToken token);

  // The installed clock: the system clock unless a ScopedClock is alive.
  [[nodiscard]] static Clock& current();

 protected:
  virtual void schedule(std::shared_ptr<detail::TimerCore> timer, Duration delay) = 0;
};

// Timers on the default main context, all behind one GLib source that wakes for the earliest.
class SystemClock final : public Clock {
 public:
  [[nodiscard]] TimePoint now() const override;
  [[nodiscard]] std::int64_t wallMillis() const override;

 protected:
  void schedule(std::shared_ptr<detail::TimerCore> timer, Duration delay) override;
};

// Virtual time for tests: nothing fires until advance() or advanceToNextTimer(), and timers fire in exact time order
// (ties in scheduling order). Use on the main loop's thread only.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(std::int64_t startWallMillis);
  VirtualClock();  // starts at the real wall time
  // Cancels the timers still pending: a delay on it ends with CancelledError.
  ~VirtualClock() override;
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  [[nodiscard]] TimePoint now() const override;
  [[nodiscard]] std::int64_t wallMillis() const override;

  // Moves time forward by `duration`, firing every timer due inside the window at its own instant. After each
  // timer, ready main-loop work runs, so coroutines resumed by it can schedule further timers inside the window.
  void advance(Duration duration);
  // Jumps to the earliest pending timer and fires it (no loop work); false when none is pending.
  bool advanceToNextTimer();
  [[nodiscard]] bool hasPendingTimers();

  // When on (the default), test::runUntilComplete and runLoopUntil jump to the next timer whenever the loop is idle.
  void setAutoAdvance(bool on) { autoAdvance_ = on; }
  [[nodiscard]] bool autoAdvance() const { return autoAdvance_; }

 protected:
  void schedule(std::shared_ptr<detail::TimerCore> timer, Duration delay) override;

 private:
  struct Entry {
    Duration due;
    std::uint64_t sequence;
    std::shared_ptr<detail::TimerCore> timer;
    bool operator>(const Entry& other) const { return due != other.due ? due > other.due : sequence > other.sequence; }
  };

  void dropCancelled();

  TimePoint start_;
  std::int64_t startWallMillis_;
  Duration elapsed_{0};
  std::uint64_t nextSequence_ = 0;
  bool autoAdvance_ = true;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> pending_;
};

// Installs a clock as Clock::current() for its lifetime and restores the previous one.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock);
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
  ~ScopedClock();

 private:
  Clock* previous_;
};

}  // namespace tessarel::platform
