/*
 * Tests delays, timers and periodic timers on a VirtualClock and on the system clock. A
 * ScopedClock makes the virtual clock the one that Clock::current() returns, which is how the
 * coroutines here come to wait on it. With auto-advance on, running the loop moves virtual time to
 * the next due timer; with it off, time moves only through advance(), so a test can stop just
 * before a deadline.
 */
#include "platform/async/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform::clock_test {
namespace {

using namespace std::chrono_literals;
using test::runUntilComplete;

std::int64_t elapsedMs(const Clock& clock, Clock::TimePoint start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start).count();
}

// Each wait starts at the previous wake-up, so the times add up: 1000, 1000 + 2000 = 3000, 3000 +
// 4000 = 7000. The clock is looked up when the body runs, so a ScopedClock must be in place before
// the call.
Future<std::vector<std::int64_t>> waitOneTwoFour() {
  Clock& clock = Clock::current();
  const Clock::TimePoint start = clock.now();
  std::vector<std::int64_t> wokeAt;
  for (Clock::Duration wait : {1000ms, 2000ms, 4000ms}) {
    co_await clock.delay(wait);
    wokeAt.push_back(elapsedMs(clock, start));
  }
  co_return wokeAt;
}

TEST(VirtualClock, WaitsOfOneTwoAndFourSecondsFinishAtOnceAtTheirExactTimes) {
  VirtualClock clock;
  ScopedClock installed(clock);
  const auto real_start = std::chrono::steady_clock::now();
  // A timer of 2.5 s interleaves with the waits: it must fire between the 1 s + 2 s wake-up at 3 s and the end.
  std::vector<std::int64_t> timers;
  const Clock::TimePoint start = clock.now();
  Timer between = clock.timer(2500ms, [&] { timers.push_back(elapsedMs(clock, start)); });
  EXPECT_EQ(runUntilComplete(waitOneTwoFour()), (std::vector<std::int64_t>{1000, 3000, 7000}));
  EXPECT_EQ(timers, std::vector<std::int64_t>{2500});
  // Seven virtual seconds in under one real second shows that no wait used real time.
  EXPECT_LT(std::chrono::steady_clock::now() - real_start, 1s);
}

TEST(VirtualClock, AdvanceFiresDueTimersInTimeOrderIncludingOnesScheduledInsideTheWindow) {
  VirtualClock clock(1'000'000);
  clock.setAutoAdvance(false);
  ScopedClock installed(clock);
  std::vector<std::string> fired;
  // Declared out here so that the handle outlives the callback that sets it.
  Timer chained;
  Timer late = clock.timer(300ms, [&] { fired.push_back("300"); });
  Timer early = clock.timer(100ms, [&] {
    fired.push_back("100");
    // Due at 100 + 150 = 250 ms, inside the window being advanced and ahead of the 300 ms timer,
    // although it was created after that one.
    chained = clock.timer(150ms, [&] { fired.push_back("100+150"); });
  });
  Timer outside = clock.timer(900ms, [&] { fired.push_back("900"); });
  Timer cancelled = clock.timer(200ms, [&] { fired.push_back("cancelled"); });
  cancelled.cancel();

  clock.advance(500ms);

  EXPECT_EQ(fired, (std::vector<std::string>{"100", "100+150", "300"}));
  // The wall time starts at the constructor's 1'000'000 and moves by exactly the 500 ms advanced,
  // not just to the last timer fired.
  EXPECT_EQ(clock.wallMillis(), 1'000'500);
  EXPECT_TRUE(outside.isActive());
  EXPECT_FALSE(late.isActive());
}

// The name is taken by value because the coroutine's frame must keep it across the wait; the log
// is only pointed to and has to outlive the future.
Future<void> waitThenLog(Clock::Duration wait, std::vector<std::string>* log, std::string name) {
  co_await Clock::current().delay(wait);
  log->push_back(name);
}

TEST(VirtualClock, AdvanceLetsCoroutinesResumedInTheWindowScheduleFurtherWaits) {
  VirtualClock clock;
  clock.setAutoAdvance(false);
  ScopedClock installed(clock);
  std::vector<std::string> log;
  Future<std::vector<std::int64_t>> chain = waitOneTwoFour();
  Future<void> side = waitThenLog(3500ms, &log, "3.5 s");
  // Passes the wake-ups at 1000, 3000 and 3500 ms and stops 1 ms short of 7000. The coroutine has
  // to resume within the window: if it resumed only at the end, its second wait would start at
  // 6999.
  clock.advance(6999ms);
  EXPECT_FALSE(chain.isReady());
  EXPECT_EQ(log, std::vector<std::string>{"3.5 s"});
  clock.advance(1ms);
  EXPECT_TRUE(chain.isReady());
}

TEST(VirtualClock, APeriodicTimerFiresEachIntervalUntilItsHandleGoes) {
  VirtualClock clock;
  clock.setAutoAdvance(false);
  int ticks = 0;
  {
    Timer periodic = clock.periodic(1s, [&ticks] { ++ticks; });
    // Ticks fall at 1, 2 and 3 s; the half second left over gives none. The handle then goes at
    // the end of the block.
    clock.advance(3500ms);
    EXPECT_EQ(ticks, 3);
  }
  clock.advance(10s);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(clock.hasPendingTimers());
}

TEST(Clock, ADelayWithATokenFailsWithCancelledErrorWhenCancelled) {
  VirtualClock clock;
  clock.setAutoAdvance(false);
  CancellationScope scope;
  Future<void> waiting = clock.delay(30s, scope.token());
  scope.cancel();
  EXPECT_THROW(runUntilComplete(waiting), CancelledError);
  // Cancelling must take the 30 s timer out as well, not just fail the future.
  EXPECT_FALSE(clock.hasPendingTimers());
}

// Before, such a wait's coroutine held its own timer, which held what resumes it: it waited for ever, with all it
// held (a request's retries, the client), and the leak checker found it at exit.
TEST(VirtualClock, AWaitOnAClockThatGoesBeforeItIsDueFailsWithCancelledErrorAndLetsGoOfWhatItHeld) {
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> watched = held;
  CancellationScope scope;
  // Both futures are declared outside the block so that they outlive the clock they wait on.
  Future<void> plain;
  Future<void> withToken;
  {
    VirtualClock clock;
    clock.setAutoAdvance(false);
    ScopedClock scoped(clock);
    // What the coroutine needs comes in as parameters, which are kept in its frame. Captures would
    // live in the lambda object, a temporary that is gone after this statement.
    plain = [](std::shared_ptr<int> kept) -> Future<void> {
      co_await Clock::current().delay(30s);
      ++*kept;
    }(held);
    withToken = [](std::shared_ptr<int> kept, CancellationToken token) -> Future<void> {
      co_await Clock::current().delay(30s, token);
      // The move leaves the coroutines as the only owners, so `watched` expires only once both
      // have let go of their copy.
      ++*kept;
    }(std::move(held), scope.token());
  }
  EXPECT_THROW(runUntilComplete(plain), CancelledError);
  EXPECT_THROW(runUntilComplete(withToken), CancelledError);
  EXPECT_TRUE(watched.expired());
}

TEST(Clock, TheSystemClockDelayCompletesOnTheMainLoop) {
  EXPECT_NO_THROW(runUntilComplete(Clock::current().delay(1ms)));
}

TEST(Clock, ASystemClockTimerCancelledBeforeItsTimeNeverFires) {
  bool fired = false;
  Timer timer = Clock::current().timer(1ms, [&fired] { fired = true; });
  timer.cancel();
  // Waits past the 1 ms at which the timer was due, so one that was still active would have had
  // time to fire.
  EXPECT_NO_THROW(runUntilComplete(Clock::current().delay(5ms)));
  EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace tessarel::platform::clock_test
