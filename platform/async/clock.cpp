#include "platform/async/clock.h"

#include <glib.h>

#include <algorithm>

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
    auto callback_copy = callback;  // the callback may cancel its own timer
    callback_copy();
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

Future<void> Clock::delay(Duration duration) {
  Completer<void> completer;
  Timer timer = this->timer(duration, [completer] { completer.complete(); });
  co_await completer.future();
}

Future<void> Clock::delay(Duration duration, CancellationToken token) {
  token.throwIfCancelled();
  Completer<void> completer;
  Timer timer = this->timer(duration, [completer] { completer.complete(); });
  auto registration =
      token.onCancel([completer] { completer.completeError(std::make_exception_ptr(CancelledError())); });
  co_await completer.future();
}

Clock& Clock::current() { return installedClock ? *installedClock : systemClock(); }

Clock::TimePoint SystemClock::now() const { return std::chrono::steady_clock::now(); }

std::int64_t SystemClock::wallMillis() const { return g_get_real_time() / 1000; }

void SystemClock::schedule(std::shared_ptr<detail::TimerCore> timer, Duration delay) {
  auto* held = new std::shared_ptr<detail::TimerCore>(timer);
  const guint id = g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
      [](gpointer data) -> gboolean {
        auto core = *static_cast<std::shared_ptr<detail::TimerCore>*>(data);
        core->fire();
        return core->active && core->interval.count() > 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<std::shared_ptr<detail::TimerCore>*>(data); });
  // Only an active timer is released, and an active timer's source is still attached.
  timer->release = [id] { g_source_remove(id); };
}

VirtualClock::VirtualClock(std::int64_t startWallMillis)
    : start_(std::chrono::steady_clock::now()), startWallMillis_(startWallMillis) {}

VirtualClock::VirtualClock() : VirtualClock(g_get_real_time() / 1000) {}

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
