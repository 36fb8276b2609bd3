#pragma once

// Repeating an operation that failed, with waits that grow, on the Clock (so tests run them in virtual time).
// Main loop only.

#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace tessarel::platform {

struct RetryPolicy {
  // All attempts, the first included.
  int maxAttempts = 3;
  // The wait before the second attempt; each later one is `factor` times the one before, at most `maxDelay`.
  Clock::Duration firstDelay{1000};
  double factor = 2.0;
  Clock::Duration maxDelay{30000};
  // Draws each wait from the upper half of its delay, so that clients failing together do not retry together.
  bool jitter = false;
  // Adds up to this fraction of the delay, in proportion to the wall clock's millisecond of the second when the
  // wait starts: spread without a random source, so a virtual clock gives the same waits on every run.
  double spread = 0.0;
  // Whether the failure of attempt `attempt` (from 1) is repeated; none repeats every failure. A cancellation is
  // never repeated, whatever this says.
  std::function<bool(const std::exception_ptr& error, int attempt)> shouldRetry;
};

// The wait after failed attempt `attempt` (from 1), before any jitter or spread.
[[nodiscard]] Clock::Duration retryDelay(const RetryPolicy& policy, int attempt);
// retryDelay, drawn from its upper half when the policy asks for jitter, plus its spread at `wallMillis`.
[[nodiscard]] Clock::Duration retryWait(const RetryPolicy& policy, int attempt, std::int64_t wallMillis);
// The same at the wall time of Clock::current().
[[nodiscard]] Clock::Duration retryWait(const RetryPolicy& policy, int attempt);

// The reopening of something meant to stay open (an event stream) after each loss: failures in a row wait the
// policy's growing delays, and a success starts them over. An opening alone is no success: a stream that connects
// and then breaks its protocol must wait longer each time, as one that fails to connect does. `maxAttempts` and
// `shouldRetry` do not apply; the owner decides whether to schedule at all. Timers run on the Clock; destroying the
// backoff cancels a pending reopening. Main loop only.
class Backoff {
 public:
  explicit Backoff(RetryPolicy policy) : policy_(std::move(policy)) {}
  // Its timers call back into it where it is.
  Backoff(const Backoff&) = delete;
  Backoff& operator=(const Backoff&) = delete;

  // Runs `reopen` after the wait for one more failure in a row; nothing while a reopening is pending. A loss before
  // the opening held counts on from the failures before it.
  void schedule(std::function<void()> reopen);
  // Drops the pending reopening and the watch of an opening; the count of failures stays.
  void cancel();
  // After an opening: a success once it has stayed open for the policy's longest delay, unless a loss comes first.
  void opened();
  // After a success (what was opened delivered something well formed): the next failure waits the first delay.
  void reset();

  [[nodiscard]] bool isPending() const { return pending_.isActive(); }
  [[nodiscard]] int failures() const { return failures_; }
  [[nodiscard]] const RetryPolicy& policy() const { return policy_; }

 private:
  RetryPolicy policy_;
  int failures_ = 0;
  Timer pending_;
  Timer holding_;
};

// Runs `operation` until it succeeds or the policy gives up, then completes as its last attempt did. Cancelling
// `token` ends a wait at once with CancelledError, and no further attempt starts.
template <class T>
[[nodiscard]] Future<T> retry(std::function<Future<T>()> operation, RetryPolicy policy, Clock& clock,
                              CancellationToken token = {}) {
  for (int attempt = 1;; ++attempt) {
    token.throwIfCancelled();
    std::exception_ptr error;
    try {
      Future<T> running = operation();
      if constexpr (std::is_void_v<T>) {
        co_await running;
        co_return;
      } else {
        co_return co_await running;
      }
    } catch (...) {
      error = std::current_exception();
    }
    if (isCancellation(error) || attempt >= policy.maxAttempts ||
        (policy.shouldRetry && !policy.shouldRetry(error, attempt))) {
      std::rethrow_exception(error);
    }
    Future<void> waiting = clock.delay(retryWait(policy, attempt, clock.wallMillis()), token);
    co_await waiting;
  }
}

}  // namespace tessarel::platform
