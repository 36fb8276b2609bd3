/*
 * Drives a SilenceWatch with a 60 s limit on a virtual clock that moves only when a test advances
 * it, so minutes of silence pass without waiting. The tests start the watch with a callback that
 * changes a counter, move the clock, and then check when the callback ran, whether the watch still
 * runs and whether a timer is left behind.
 */
#include "platform/async/silence_watch.h"

#include <gtest/gtest.h>

#include <memory>

namespace tessarel::platform::silence_watch_test {
namespace {

using namespace std::chrono_literals;

class SilenceWatchTest : public ::testing::Test {
 protected:
  SilenceWatchTest() { clock_.setAutoAdvance(false); }

  // Virtual milliseconds since the test began.
  std::int64_t elapsed() const { return clock_.wallMillis() - 1'000'000; }

  VirtualClock clock_{1'000'000};
  // Stands between the clock and the watch because members are destroyed in reverse order: the
  // watch goes first, while the clock it set its timer on is still in place.
  ScopedClock installed_{clock_};
  SilenceWatch watch_{60s};
  int silences_ = 0;
};

TEST_F(SilenceWatchTest, ASilentTimeoutCallsOnceAndEachSignOfLifeCountsTheSilenceFromThere) {
  watch_.start([this] { ++silences_; });
  clock_.advance(59s);
  watch_.noteLife();
  clock_.advance(59s);
  EXPECT_EQ(silences_, 0) << "59 s since the last sign of life";
  EXPECT_TRUE(watch_.isWatching());
  // Life was last noted at 59 s, so the silence runs out at 59 + 60 = 119 s, exactly where this
  // second lands.
  clock_.advance(1s);
  EXPECT_EQ(silences_, 1);
  EXPECT_FALSE(watch_.isWatching());
  clock_.advance(300s);
  EXPECT_EQ(silences_, 1) << "once per start";
}

TEST_F(SilenceWatchTest, SignsOfLifeOnlyNoteTheTimeAndTheOneTimerWaitsOutWhatIsLeft) {
  watch_.start([this] { ++silences_; });
  clock_.advance(30s);
  for (int line = 0; line < 1000; ++line) watch_.noteLife();
  ASSERT_TRUE(clock_.advanceToNextTimer());
  EXPECT_EQ(elapsed(), 60000) << "the first timer still fires at its own time, not one per line";
  EXPECT_EQ(silences_, 0);
  // Life was noted at 30 s, so the timer that fired at 60 s found 30 s still to wait and set
  // itself again for 90 s.
  ASSERT_TRUE(clock_.advanceToNextTimer());
  EXPECT_EQ(elapsed(), 90000);
  EXPECT_EQ(silences_, 1);
  EXPECT_FALSE(clock_.hasPendingTimers());
}

TEST_F(SilenceWatchTest, StoppingOrDestroyingCancelsTheCallAndALineWhileStoppedStartsNothing) {
  watch_.start([this] { ++silences_; });
  watch_.stop();
  watch_.noteLife();
  EXPECT_FALSE(watch_.isWatching());
  clock_.advance(120s);
  EXPECT_EQ(silences_, 0);

  auto owned = std::make_unique<SilenceWatch>(60s);
  owned->start([this] { ++silences_; });
  owned.reset();
  clock_.advance(120s);
  EXPECT_EQ(silences_, 0);
  EXPECT_FALSE(clock_.hasPendingTimers());
}

TEST_F(SilenceWatchTest, TheCallMayStartTheWatchAgainOrDestroyItsOwner) {
  watch_.start([this] {
    ++silences_;
    watch_.start([this] { silences_ += 10; });
  });
  clock_.advance(60s);
  EXPECT_EQ(silences_, 1);
  EXPECT_TRUE(watch_.isWatching()) << "started again from inside the call";
  clock_.advance(60s);
  // 1 from the first callback plus 10 from the second; the different steps tell which of the two
  // ran.
  EXPECT_EQ(silences_, 11);

  auto owned = std::make_unique<SilenceWatch>(5s);
  // Captures the pointer by reference because the callback resets it, destroying the watch that is
  // calling it.
  owned->start([this, &owned] {
    ++silences_;
    owned.reset();
  });
  clock_.advance(5s);
  EXPECT_EQ(silences_, 12);
  EXPECT_EQ(owned, nullptr);
}

}  // namespace
}  // namespace tessarel::platform::silence_watch_test
