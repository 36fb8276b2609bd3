#include "platform/async/retry.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform::retry_test {
namespace {

using namespace std::chrono_literals;

// Fails `failures` times, then gives the attempt's number; records the virtual instant of each attempt.
struct Flaky {
  int failures = 0;
  std::vector<std::int64_t> startedAt;
  std::function<Future<int>()> operation(VirtualClock& clock) {
    return [this, &clock]() -> Future<int> {
      startedAt.push_back(clock.wallMillis() - 1'000'000);
      if (static_cast<int>(startedAt.size()) <= failures) {
        return Future<int>::failed(std::make_exception_ptr(std::runtime_error("down")));
      }
      return Future<int>::ready(static_cast<int>(startedAt.size()));
    };
  }
};

TEST(Retry, WaitsGrowByTheFactorUpToTheCapAndTheLastAttemptDecides) {
  VirtualClock clock(1'000'000);
  ScopedClock installed(clock);
  const RetryPolicy policy{.maxAttempts = 5, .firstDelay = 200ms, .factor = 5.0, .maxDelay = 3000ms};
  Flaky flaky{.failures = 3};
  EXPECT_EQ(test::runUntilComplete(retry<int>(flaky.operation(clock), policy, clock)), 4);
  EXPECT_EQ(flaky.startedAt, (std::vector<std::int64_t>{0, 200, 1200, 4200}));

  Flaky down{.failures = 9};
  Future<int> givingUp = retry<int>(down.operation(clock), policy, clock);
  EXPECT_THROW(test::runUntilComplete(givingUp), std::runtime_error);
  EXPECT_EQ(down.startedAt.size(), 5U);
}

TEST(Retry, APredicateThatRefusesEndsAtOnceAndACancellationIsNeverRepeated) {
  VirtualClock clock(1'000'000);
  ScopedClock installed(clock);
  RetryPolicy policy{.maxAttempts = 5};
  policy.shouldRetry = [](const std::exception_ptr&, int attempt) { return attempt < 2; };
  Flaky flaky{.failures = 9};
  Future<int> refused = retry<int>(flaky.operation(clock), policy, clock);
  EXPECT_THROW(test::runUntilComplete(refused), std::runtime_error);
  EXPECT_EQ(flaky.startedAt.size(), 2U);

  int attempts = 0;
  Future<void> cancelled = retry<void>(
      [&attempts] {
        ++attempts;
        return Future<void>::failed(std::make_exception_ptr(CancelledError()));
      },
      RetryPolicy{}, clock);
  EXPECT_THROW(test::runUntilComplete(cancelled), CancelledError);
  EXPECT_EQ(attempts, 1);
}

TEST(Retry, CancellingDuringAWaitEndsItWithoutAnotherAttempt) {
  VirtualClock clock(1'000'000);
  ScopedClock installed(clock);
  clock.setAutoAdvance(false);
  CancellationScope scope;
  Flaky flaky{.failures = 9};
  Future<int> retrying = retry<int>(flaky.operation(clock), RetryPolicy{}, clock, scope.token());
  test::runPendingEvents();
  scope.cancel();
  clock.advance(60s);
  EXPECT_THROW(test::runUntilComplete(retrying), CancelledError);
  EXPECT_EQ(flaky.startedAt.size(), 1U);
}

TEST(Retry, AJitteredWaitLiesInTheUpperHalfOfItsDelay) {
  const RetryPolicy policy{.maxAttempts = 9, .firstDelay = 1000ms, .factor = 2.0, .maxDelay = 30000ms, .jitter = true};
  for (int attempt = 1; attempt <= 8; ++attempt) {
    const Clock::Duration delay = retryDelay(policy, attempt);
    for (int draw = 0; draw < 200; ++draw) {
      const Clock::Duration wait = retryWait(policy, attempt);
      EXPECT_GE(wait, delay / 2) << "attempt " << attempt;
      EXPECT_LE(wait, delay) << "attempt " << attempt;
    }
  }
  EXPECT_EQ(retryDelay(policy, 8), 30000ms);
}

}  // namespace
}  // namespace tessarel::platform::retry_test
