/*
 * Checks retries and backoff on a virtual clock, so waits of many seconds take no real time and
 * start instants can be compared exactly. An operation that fails a set number of times records
 * when each attempt began, and the differences between those instants are the waits. Where a test
 * must act in the middle of a wait, it turns automatic advancing off and moves the clock by hand.
 * The wait formulas are also called directly, with jitter checked by its bounds and the spread by
 * exact numbers.
 */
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
    // The returned operation refers to this object and to the clock, so both must stay in place
    // until the retry has ended.
    return [this, &clock]() -> Future<int> {
      // Recorded before the check, so the list's size is the number of the current attempt. With 3
      // failures, the fourth call sees size 4 and succeeds with 4.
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
  // The waits are 200, then 200 * 5 = 1000, then 5000 cut to the cap of 3000, which puts the
  // starts at 0, 200, 1200 and 4200.
  EXPECT_EQ(flaky.startedAt, (std::vector<std::int64_t>{0, 200, 1200, 4200}));

  Flaky down{.failures = 9};
  Future<int> givingUp = retry<int>(down.operation(clock), policy, clock);
  EXPECT_THROW(test::runUntilComplete(givingUp), std::runtime_error);
  // Only the count is compared here, because the clock has already moved on during the first
  // retry.
  EXPECT_EQ(down.startedAt.size(), 5U);
}

TEST(Retry, APredicateThatRefusesEndsAtOnceAndACancellationIsNeverRepeated) {
  VirtualClock clock(1'000'000);
  ScopedClock installed(clock);
  RetryPolicy policy{.maxAttempts = 5};
  // Accepts after attempt 1 and refuses after attempt 2, so two attempts are made although the
  // policy allows five.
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
  // Lets the first attempt fail and its wait begin, so that the cancel below falls inside the
  // wait.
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
    // Jitter differs from draw to draw, so a single draw could satisfy the bounds by chance.
    for (int draw = 0; draw < 200; ++draw) {
      const Clock::Duration wait = retryWait(policy, attempt);
      EXPECT_GE(wait, delay / 2) << "attempt " << attempt;
      EXPECT_LE(wait, delay) << "attempt " << attempt;
    }
  }
  // Uncapped this would be 1000 * 2^7 = 128000. The cap is reached from attempt 6 on, where
  // doubling gives 32000.
  EXPECT_EQ(retryDelay(policy, 8), 30000ms);
}

TEST(Retry, ASpreadAddsItsFractionByTheWallClocksMillisecondOfTheSecond) {
  // The wait is the capped delay times 1 + 0.25 * ms / 1000, with fractions dropped. For attempt 1
  // at 999 that is 2000 + 499.5, giving 2499; for attempt 41 it is 30000 + 7492.5, giving 37492.
  const RetryPolicy policy{.firstDelay = 2000ms, .factor = 2.0, .maxDelay = 30000ms, .spread = 0.25};
  const struct {
    int attempt;
    std::int64_t wallMillis;
    std::int64_t wait;
  } cases[] = {
      {1, 1000, 2000},    // the first millisecond of a second adds nothing
      {1, 999, 2499},     // the last adds just under a quarter
      {1, 1400, 2200},    // four tenths into the second add a tenth
      {5, 1000, 30000},   // the cap holds before the spread
      {41, 1999, 37492},  // far past the cap
      {2, -1, 4999},      // before the epoch, the millisecond still counts up within its second
  };
  for (const auto& row : cases) {
    EXPECT_EQ(retryWait(policy, row.attempt, row.wallMillis).count(), row.wait)
        << "attempt " << row.attempt << " at " << row.wallMillis;
  }
}

TEST(Retry, ABackoffWaitsLongerForEachFailureInARowAndASuccessStartsItOver) {
  VirtualClock clock(1'000'000);
  ScopedClock installed(clock);
  clock.setAutoAdvance(false);
  Backoff backoff(RetryPolicy{.firstDelay = 2000ms, .factor = 2.0, .maxDelay = 30000ms});
  std::vector<std::int64_t> reopenedAt;
  const auto reopen = [&] { reopenedAt.push_back(clock.wallMillis() - 1'000'000); };
  for (int failure = 0; failure < 6; ++failure) {
    backoff.schedule(reopen);
    // Ignored while the first is pending: its action must not run, and it does not raise the
    // failure count, which ends at 6 and not 12.
    backoff.schedule([] { ADD_FAILURE() << "a second schedule while one is pending"; });
    EXPECT_TRUE(backoff.isPending());
    ASSERT_TRUE(clock.advanceToNextTimer());
  }
  // Running sums of the waits 2000, 4000, 8000, 16000, 30000 and 30000; the fifth would be 32000
  // without the cap.
  EXPECT_EQ(reopenedAt, (std::vector<std::int64_t>{2000, 6000, 14000, 30000, 60000, 90000}));
  EXPECT_EQ(backoff.failures(), 6);

  backoff.reset();
  backoff.schedule(reopen);
  backoff.cancel();
  EXPECT_FALSE(backoff.isPending());
  clock.advance(60s);
  EXPECT_EQ(reopenedAt.size(), 6U) << "a cancelled reopening never runs";
  EXPECT_EQ(backoff.failures(), 1) << "the cancel kept the count";
  backoff.reset();
  backoff.schedule(reopen);
  ASSERT_TRUE(clock.advanceToNextTimer());
  // The clock stood at 90000 after the sixth reopening, and the 60 seconds above brought it to
  // 150000.
  EXPECT_EQ(reopenedAt.back(), 150000 + 2000) << "back to the first delay after a success";
}

TEST(Retry, AnOpeningIsASuccessOnlyOnceItHeldForTheLongestDelayOrDeliveredSomething) {
  VirtualClock clock(1'000'000);
  ScopedClock installed(clock);
  clock.setAutoAdvance(false);
  Backoff backoff(RetryPolicy{.firstDelay = 2000ms, .factor = 2.0, .maxDelay = 30000ms});
  std::vector<std::int64_t> waits;
  std::int64_t lostAt = 0;
  // Reports a loss, runs the clock to the reopening and records the wait. If the watch of the
  // opening were still armed, it could come due first and no wait would be recorded.
  const auto lose = [&] {
    lostAt = clock.wallMillis();
    backoff.schedule([&] { waits.push_back(clock.wallMillis() - lostAt); });
    ASSERT_TRUE(clock.advanceToNextTimer());
  };
  // Opened and broken at once, three times: each wait is longer.
  for (int cycle = 0; cycle < 3; ++cycle) {
    backoff.opened();
    // One second short of the longest delay, so the opening does not yet count as a success and
    // the failures keep adding up.
    clock.advance(29s);
    lose();
  }
  EXPECT_EQ(waits, (std::vector<std::int64_t>{2000, 4000, 8000}));
  EXPECT_FALSE(clock.hasPendingTimers()) << "a loss ends the watch of its opening";

  backoff.opened();
  clock.advance(30s);
  lose();
  EXPECT_EQ(waits.back(), 2000) << "an opening that held for the longest delay was a success";

  backoff.opened();
  // Lost without any time passing, so this is the second failure in a row and the wait doubles to
  // 4000.
  lose();
  EXPECT_EQ(waits.back(), 4000);
  backoff.opened();
  backoff.reset();
  EXPECT_FALSE(clock.hasPendingTimers());
  lose();
  EXPECT_EQ(waits.back(), 2000) << "something delivered is a success at once";

  backoff.opened();
  backoff.cancel();
  EXPECT_FALSE(clock.hasPendingTimers()) << "cancel ends the watch too";
  // The one failure is the loss just before; neither the opening nor the cancel changed the count.
  EXPECT_EQ(backoff.failures(), 1);
}

}  // namespace
}  // namespace tessarel::platform::retry_test
