/*
 * Computes growing waits from a policy and counts failures in a row to choose the next one. A
 * timer started on opening clears that count unless a loss cancels it first.
 */
#include "platform/async/retry.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace tessarel::platform {

Clock::Duration retryDelay(const RetryPolicy& policy, int attempt) {
  const double grown = static_cast<double>(policy.firstDelay.count()) * std::pow(policy.factor, attempt - 1);
  // With the defaults, attempt 5 gives 16000 and attempt 6 gives 32000, capped to 30000. Capping
  // precedes the integer conversion, which a huge power would overflow.
  const double capped = std::min(grown, static_cast<double>(policy.maxDelay.count()));
  return Clock::Duration(static_cast<Clock::Duration::rep>(std::max(0.0, capped)));
}

Clock::Duration retryWait(const RetryPolicy& policy, int attempt, std::int64_t wallMillis) {
  Clock::Duration wait = retryDelay(policy, attempt);
  if (policy.jitter && wait.count() >= 2) {
    const auto half = wait.count() / 2;
    // The upper bound is exclusive, hence the added 1: a wait of 5 draws 0 to 3 onto 2, giving 2
    // to 5.
    wait = Clock::Duration(half + g_random_int_range(0, static_cast<gint32>(wait.count() - half) + 1));
  }
  if (policy.spread > 0.0) {
    const std::int64_t millisecondOfSecond = ((wallMillis % 1000) + 1000) % 1000;
    wait += Clock::Duration(static_cast<Clock::Duration::rep>(static_cast<double>(wait.count()) * policy.spread *
                                                              (static_cast<double>(millisecondOfSecond) / 1000.0)));
  }
  return wait;
}

Clock::Duration retryWait(const RetryPolicy& policy, int attempt) {
  return retryWait(policy, attempt, Clock::current().wallMillis());
}

void Backoff::schedule(std::function<void()> reopen) {
  if (pending_.isActive()) return;
  // Left running, the watch could zero the count during the wait for the reopening.
  holding_.cancel();
  Clock& clock = Clock::current();
  ++failures_;
  pending_ = clock.timer(retryWait(policy_, failures_, clock.wallMillis()), std::move(reopen));
}

void Backoff::cancel() {
  pending_.cancel();
  holding_.cancel();
}

void Backoff::opened() {
  holding_ = Clock::current().timer(policy_.maxDelay, [this] { failures_ = 0; });
}

void Backoff::reset() {
  holding_.cancel();
  failures_ = 0;
}

}  // namespace tessarel::platform
