/*
 * Checks how moments and durations are written as text: a full update stamp, a short date, a
 * relative age, a numeric date and hours. Most of them convert to local time first, while the
 * numeric date reads the moment's own fields. The update stamp takes no current time as an
 * argument, so the fixture installs a virtual clock in 2025 and a fixed zone.
 */
#include "hub/utils/format_updated_at.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/async/clock.h"

namespace cadix {
namespace {

using tessarel::DateTime;

// Sydney in summer, so that local and UTC days differ; "now" is in 2025. Each test runs in its own process.
class FormatUpdatedAtTest : public testing::Test {
 protected:
  // POSIX zone strings count hours west of Greenwich as positive, so -11 means eleven hours ahead
  // of UTC. No daylight rule follows, so the offset holds all year.
  FormatUpdatedAtTest() { setenv("TZ", "<+11>-11", 1); }

  tessarel::platform::VirtualClock clock_{DateTime::utc(2025, 6, 1).microsecondsSinceEpoch() / 1000};
  // Must stay below the clock: members are built in order and destroyed in reverse, so the clock
  // outlives its use here.
  tessarel::platform::ScopedClock scoped_{clock_};
};

// Midnight and noon both show 12, told apart by AM and PM. 20:00 UTC on 28 February is 07:00 on 1
// March at +11.
TEST_F(FormatUpdatedAtTest, WritesTheLocalDateAndTwelveHourTimeWithTheYearOnlyWhenItIsNotThisYear) {
  const struct {
    const char* label;
    std::optional<DateTime> moment;
    const char* shown;
  } cases[] = {
      {"afternoon this year", DateTime::local(2025, 3, 3, 14, 5), "Updated Mar 3, 2:05 PM"},
      {"half past midnight in another year", DateTime::local(2023, 12, 9, 0, 30), "Updated Dec 9, 2023, 12:30 AM"},
      {"noon", DateTime::local(2025, 1, 20, 12, 0), "Updated Jan 20, 12:00 PM"},
      {"a UTC moment shown locally", DateTime::utc(2025, 2, 28, 20, 0), "Updated Mar 1, 7:00 AM"},
      {"none", std::nullopt, "Updated unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatUpdatedAt(c.moment), c.shown) << c.label;
  EXPECT_EQ(formatTime(DateTime::local(2025, 3, 3, 23, 59)), "11:59 PM");
}

TEST_F(FormatUpdatedAtTest, TheShortDateIsTheLocalMonthAndDayWithoutAYear) {
  EXPECT_EQ(formatMonthDay(DateTime::local(2025, 3, 5, 9, 0)), "Mar 5");
  EXPECT_EQ(formatMonthDay(DateTime::local(2023, 12, 25, 23, 0)), "Dec 25");
  EXPECT_EQ(formatMonthDay(DateTime::utc(2024, 1, 5, 13, 30)), "Jan 6") << "the local day at UTC+11";
}

// The limit is exact: 6 days 23 hours still counts as 6 days, and 7 full days switch to the date.
TEST_F(FormatUpdatedAtTest, RelativeTimesCutTowardZeroAndTurnIntoTheDateFromSevenDaysOn) {
  const DateTime now = DateTime::utc(2025, 6, 1, 12, 0);
  const auto ago = [&now](std::int64_t seconds) {
    return DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - seconds * 1000000, true);
  };
  const struct {
    const char* label;
    DateTime moment;
    const char* shown;
  } cases[] = {
      {"59 s", ago(59), "just now"},
      {"in the future", ago(-3600), "just now"},
      {"60 s", ago(60), "1m ago"},
      {"59 min 59 s", ago(3599), "59m ago"},
      {"61 min", ago(61 * 60), "1h ago"},
      {"23 h 59 min", ago(24 * 3600 - 60), "23h ago"},
      {"6 d 23 h", ago((6 * 24 + 23) * 3600), "6d ago"},
      {"exactly 7 d", ago(7 * 24 * 3600), "25/05/2025"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatRelativeTime(c.moment, now), c.shown) << c.label;
}

TEST_F(FormatUpdatedAtTest, TheDayMonthYearDateReadsTheMomentsOwnFieldsAndHoursKeepOneDecimal) {
  // Moved to local time this would be 10:30 on 5 March and show the wrong day.
  EXPECT_EQ(formatDayMonthYear(DateTime::parse("2025-03-04T23:30:00.000Z")), "04/03/2025") << "not moved to +11";
  EXPECT_EQ(formatDayMonthYear(DateTime::local(2024, 12, 31, 23, 0)), "31/12/2024");
  EXPECT_EQ(formatHours(5400), "1.5h");
  EXPECT_EQ(formatHours(3600), "1.0h");
  // 900 / 3600 is exactly 0.25, which rounding halves to even would turn into 0.2.
  EXPECT_EQ(formatHours(900), "0.3h") << "0.25 rounds away from zero";
}

}  // namespace
}  // namespace cadix
