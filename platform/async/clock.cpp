#include "platform/async/clock.h"

#include <glib.h>

#include <algorithm>
#include <queue>
#include <vector>

#include "platform/async/soft_assert.h"

namespace tessarel::platform {
namespace {

Clock* installedClock = nullptr;

SystemClock& systemClock() {
  static auto* clock = new SystemClock;  // never destroyed: timers may outlive static destruction order
  return *clock;
}

// Ready loop work, bounded so that a source that is always ready cannot hang a test.
void runReadyLoopWork() {
  for (int i = 0; i < 10000 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace

void detail::TimerCore::fire() {
  if (!active) return;
  if (interval.count() > 0) {
    // Held here while it runs, as it may cancel its own timer, and put back unless it did: moved, not copied, so that
    // a tick allocates nothing.
    std::function<void()> running = std::move(callback);
    callback = nullptr;
    if (!running) return;
    try {
      running();
    } catch (...) {
      if (active && !callback) callback = std::move(running);
      throw;
    }
    if (active && !callback) callback = std::move(running);
    return;
  }
  active = false;
  release = nullptr;
  auto once = std::move(callback);
  callback = nullptr;
  once();
}

void detail::TimerCore::cancel() {
  if (!active) return;
  active = false;
  callback = nullptr;
  auto release_now = std::move(release);
  release = nullptr;
  if (release_now) release_now();
}

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    cancel();
    core_ = std::move(other.core_);
  }
  return *this;
}

Timer::~Timer() { cancel(); }

void Timer::cancel() {
  if (core_) core_->cancel();
  core_.reset();
}

bool Timer::isActive() const { return core_ && core_->active; }

Timer Clock::timer(Duration delay, std::function<void()> callback) {
  auto core = std::make_shared<detail::TimerCore>();
  core->callback = std::move(callback);
  schedule(core, std::max(delay, Duration{0}));
  return Timer(std::move(core));
}

Timer Clock::periodic(Duration interval, std::function<void()> callback) {
  softAssert(interval.count() > 0, "a periodic timer needs a positive interval");
  auto core = std::make_shared<detail::TimerCore>();
  core->callback = std::move(callback);
  core->interval = std::max(interval, Duration{1});
  schedule(core, core->interval);
  return Timer(std::move(core));
}

namespace {

// The end of a delay, owned by its timer's callback alone: a timer that goes without firing (cancelled by its clock)
// ends the wait with CancelledError. Were the waiting frame to hold the completer too, it would hold itself through
// its own timer and wait for ever.
struct DelayEnd {
  Completer<void> completer;
  DelayEnd() = default;
  DelayEnd(const DelayEnd&) = delete;
  DelayEnd& operator=(const DelayEnd&) = delete;
  ~DelayEnd() { completer.completeError(std::make_exception_ptr(CancelledError())); }
};

}  // namespace

Future<void> Clock::delay(Duration duration) {
  auto end = std::make_shared<DelayEnd>();
  Future<void> done = end->completer.future();
  Timer timer = this->timer(duration, [end] { end->completer.complete(); });
  end.reset();
  co_await done;
}

Future<void> Clock::delay(Duration duration, CancellationToken token) {
  token.throwIfCancelled();
  auto end = std::make_shared<DelayEnd>();
  Future<void> done = end->completer.future();
  Timer timer = this->timer(duration, [end] { end->completer.complete(); });
  auto registration = token.onCancel(
      [completer = end->completer] { completer.completeError(std::make_exception_ptr(CancelledError())); });
  end.reset();
  co_await done;
}

Clock& Clock::current() { return installedClock ? *installedClock : systemClock(); }

Clock::TimePoint SystemClock::now() const { return std::chrono::steady_clock::now(); }

std::int64_t SystemClock::wallMillis() const { return g_get_real_time() / 1000; }

namespace {

// Every timer of the system clock behind one GLib source, woken for the earliest of them: with many requests in
// flight, each holding a time limit, the loop checks one source instead of one per request. Cancelled timers leave
// the queue when they come to its top, or all at once when they are the most of it.
struct SystemTimers {
  struct Entry {
    Clock::TimePoint due;
    std::uint64_t sequence;
    std::shared_ptr<detail::TimerCore> timer;
    bool operator>(const Entry& other) const { return due != other.due ? due > other.due : sequence > other.sequence; }
  };

  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> pending;
  std::uint64_t nextSequence = 0;
  std::size_t cancelled = 0;
  GSource* source = nullptr;

  void push(std::shared_ptr<detail::TimerCore> timer, Clock::TimePoint due) {
    pending.push(Entry{due, nextSequence++, std::move(timer)});
  }

  void dropCancelledTop() {
    while (!pending.empty() && !pending.top().timer->active) {
      pending.pop();
      if (cancelled > 0) --cancelled;
    }
  }

  void compact() {
    std::vector<Entry> active;
    while (!pending.empty()) {
      if (pending.top().timer->active) active.push_back(pending.top());
      pending.pop();
    }
    for (Entry& entry : active) pending.push(std::move(entry));
    cancelled = 0;
  }

  // The source wakes at the earliest active timer, or not at all.
  void arm() {
    dropCancelledTop();
    if (pending.empty()) {
      g_source_set_ready_time(source, -1);
      return;
    }
    const auto due = std::chrono::ceil<std::chrono::microseconds>(pending.top().due.time_since_epoch());
    g_source_set_ready_time(source, std::max<gint64>(due.count(), 0));
  }

  void fireDue() {
    const Clock::TimePoint now = std::chrono::steady_clock::now();
    for (dropCancelledTop(); !pending.empty() && pending.top().due <= now; dropCancelledTop()) {
      Entry entry = pending.top();
      pending.pop();
      entry.timer->fire();
      if (entry.timer->active && entry.timer->interval.count() > 0) push(entry.timer, now + entry.timer->interval);
    }
    arm();
  }
};

SystemTimers& systemTimers() {
  static auto* timers = [] {
    auto* made = new SystemTimers;  // never destroyed, like the clock
    static GSourceFuncs funcs{};
    funcs.dispatch = [](GSource*, GSourceFunc, gpointer) -> gboolean {
      systemTimers().fireDue();
      return G_SOURCE_CONTINUE;
    };
    made->source = g_source_new(&funcs, sizeof(GSource));
    g_source_set_priority(made->source, G_PRIORITY_DEFAULT);
    g_source_attach(made->source, g_main_context_default());
    return made;
  }();
  return *timers;
}

}  // namespace

// GLib's ready times are on g_get_monotonic_time(), which is CLOCK_MONOTONIC like std::chrono::steady_clock on Linux.
void SystemClock::schedule(std::shared_ptr<detail::TimerCore> timer, Duration delay) {
  SystemTimers& timers = systemTimers();
  timer->release = [] {
    SystemTimers& all = systemTimers();
    if (++all.cancelled > 64 && all.cancelled * 2 > all.pending.size()) all.compact();
  };
  timers.push(std::move(timer), now() + delay);
  timers.arm();
}

VirtualClock::VirtualClock(std::int64_t startWallMillis)
    : start_(std::chrono::steady_clock::now()), startWallMillis_(startWallMillis) {}

VirtualClock::VirtualClock() : VirtualClock(g_get_real_time() / 1000) {}

// Its timers can no longer fire: cancelled, so that what waits on one is told.
VirtualClock::~VirtualClock() {
  while (!pending_.empty()) {
    const std::shared_ptr<detail::TimerCore> timer = pending_.top().timer;
    pending_.pop();
    timer->cancel();
  }
}

Clock::TimePoint VirtualClock::now() const { return start_ + elapsed_; }

std::int64_t VirtualClock::wallMillis() const { return startWallMillis_ + elapsed_.count(); }

void VirtualClock::schedule(std::shared_ptr<detail::TimerCore> timer, Duration delay) {
  pending_.push(Entry{elapsed_ + delay, nextSequence_++, std::move(timer)});
}

void VirtualClock::dropCancelled() {
  while (!pending_.empty() && !pending_.top().timer->active) pending_.pop();
}

bool VirtualClock::hasPendingTimers() {
  dropCancelled();
  return !pending_.empty();
}

bool VirtualClock::advanceToNextTimer() {
  dropCancelled();
  if (pending_.empty()) return false;
  Entry entry = pending_.top();
  pending_.pop();
  elapsed_ = std::max(elapsed_, entry.due);
  entry.timer->fire();
  if (entry.timer->active && entry.timer->interval.count() > 0) {
    pending_.push(Entry{entry.due + entry.timer->interval, nextSequence_++, entry.timer});
  }
  return true;
}

void VirtualClock::advance(Duration duration) {
  const Duration target = elapsed_ + std::max(duration, Duration{0});
  runReadyLoopWork();
  while (hasPendingTimers() && pending_.top().due <= target) {
    advanceToNextTimer();
    runReadyLoopWork();
  }
  elapsed_ = target;
}

ScopedClock::ScopedClock(Clock& clock) : previous_(installedClock) { installedClock = &clock; }

ScopedClock::~ScopedClock() { installedClock = previous_; }

}  // namespace tessarel::platform
