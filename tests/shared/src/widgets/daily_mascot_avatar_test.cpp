/*
 * Checks an avatar that picks its image by the local day of the month and changes it at local
 * midnight. The tests install a virtual clock before they create the avatar, so its first choice
 * and its timer both follow the clock they advance. The time to the next midnight is taken from
 * the calendar, since a local day may last 23 or 25 hours.
 */
#include "shared/src/widgets/daily_mascot_avatar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/utils/date_time.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::daily_mascot_avatar_test {
namespace {

using namespace std::chrono_literals;

// A zone with daylight saving: it starts on 31 March 2024 (a 23-hour day) and ends on 27 October (25 hours).
std::int64_t berlin(int year, int month, int day, int hour, int minute = 0) {
  // The clock counts in milliseconds, while DateTime gives microseconds.
  return DateTime::local(year, month, day, hour, minute).microsecondsSinceEpoch() / 1000;
}

class MascotTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    // The zone must be set before any local time is worked out, and tzset makes the C library take
    // up the new value.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    TESSAREL_REQUIRE_DISPLAY();
  }

  static std::string tuvo(std::size_t index) { return DailyTuvoAvatar::assets().at(index); }
};

TEST_F(MascotTest, TheDayOfTheMonthPicksTheImageModuloTheNumberOfImages) {
  ASSERT_EQ(DailyTuvoAvatar::assets().size(), 11U);
  // With eleven images the index is the day modulo 11: 11 and 22 give 0, 30 gives 8 and 31 gives
  // 9. Day 1 therefore shows the second image, not the first.
  const std::vector<std::pair<int, std::size_t>> cases = {{1, 1}, {10, 10}, {11, 0}, {22, 0}, {30, 8}, {31, 9}};
  for (const auto& [day, index] : cases) {
    platform::VirtualClock clock(berlin(2024, 1, day, 12));
    platform::ScopedClock installed(clock);
    DailyTuvoAvatar avatar(TESSAREL_SOURCE_DIR);
    EXPECT_EQ(avatar.assetPath(), tuvo(index)) << "day " << day;
  }
}

TEST_F(MascotTest, TheNextMidnightComesFromTheCalendarOnDaylightSavingDays) {
  // At 02:00 the clocks jump to 03:00, so this day has 23 hours. By 10:00 only 9 of them have
  // passed, which leaves 14.
  EXPECT_EQ(LocalCalendar::untilNextMidnight(berlin(2024, 3, 31, 0)), std::chrono::milliseconds(23h));
  EXPECT_EQ(LocalCalendar::untilNextMidnight(berlin(2024, 3, 31, 10)), std::chrono::milliseconds(14h))
      << "the start of the day plus 86,400 s would be 15 h away";
  EXPECT_EQ(LocalCalendar::untilNextMidnight(berlin(2024, 10, 27, 0)), std::chrono::milliseconds(25h));
  EXPECT_EQ(LocalCalendar::untilNextMidnight(berlin(2024, 6, 10, 23, 59)), std::chrono::milliseconds(1min));
}

TEST_F(MascotTest, TheImageSwitchesAtLocalMidnightFromTheThirtyFirstToTheFirst) {
  platform::VirtualClock clock(berlin(2024, 3, 31, 10));
  platform::ScopedClock installed(clock);
  DailyTuvoAvatar avatar(TESSAREL_SOURCE_DIR);
  EXPECT_EQ(avatar.assetPath(), tuvo(9));
  // Stops one millisecond before midnight, so a switch that comes too early would show. The next
  // millisecond takes day 31, index 9, to day 1, index 1.
  clock.advance(14h - 1ms);
  EXPECT_EQ(avatar.assetPath(), tuvo(9));
  clock.advance(1ms);
  EXPECT_EQ(avatar.assetPath(), tuvo(1));
  EXPECT_TRUE(clock.hasPendingTimers()) << "the next midnight is scheduled";
}

TEST_F(MascotTest, FromTheTenthToTheEleventhTheImageWrapsToTheFirstAndAResumeOnTheSameDayKeepsIt) {
  platform::VirtualClock clock(berlin(2024, 6, 10, 20));
  platform::ScopedClock installed(clock);
  DailyTuvoAvatar avatar(TESSAREL_SOURCE_DIR, 32);
  EXPECT_EQ(avatar.assetPath(), tuvo(10));
  // From 20:00 this lands exactly on midnight of the 11th, where 11 modulo 11 wraps to 0.
  clock.advance(4h);
  EXPECT_EQ(avatar.assetPath(), tuvo(0));
  clock.advance(3h);
  avatar.refresh();
  EXPECT_EQ(avatar.assetPath(), tuvo(0));
  // It is 03:00 at the refresh, so 21 hours remain. A timer of a full day counted from the refresh
  // would miss this midnight.
  clock.advance(21h - 1ms);
  EXPECT_EQ(avatar.assetPath(), tuvo(0)) << "the refresh scheduled the same midnight";
  clock.advance(1ms);
  EXPECT_EQ(avatar.assetPath(), tuvo(1));
}

TEST_F(MascotTest, TheAvatarShowsItsImageInACircle) {
  platform::VirtualClock clock(berlin(2024, 6, 3, 12));
  clock.setAutoAdvance(false);
  platform::ScopedClock installed(clock);
  DailyTuvoAvatar avatar(TESSAREL_SOURCE_DIR, 64);
  Gtk::Window window;
  window.add(avatar);
  window.show_all();
  // Samples the middle of the 64-pixel avatar. It reads 0 until the image has been loaded and
  // drawn, so the loop below waits on it.
  const auto corner = [&] { return test::pixelAt(test::renderWidget(avatar), 32, 32); };
  ASSERT_TRUE(test::runLoopUntil([&] { return corner() != 0; })) << "the image loads";
  // The top eight bits are the alpha. The point (1, 1) is about 44 pixels from the centre, well
  // beyond the radius of 32, and has to stay transparent.
  EXPECT_EQ(test::pixelAt(test::renderWidget(avatar), 1, 1) >> 24, 0U) << "outside the circle";
  static_cast<void>(test::saveScreenshot(avatar, "daily_tuvo_avatar"));
}

}  // namespace
}  // namespace tessarel::daily_mascot_avatar_test
