/*
 * Checks calendar arithmetic on dates without a time, and the conversions between them and
 * DateTime instants. The cases sit where simple arithmetic goes wrong: month ends, leap years, and
 * local days of 23 or 25 hours. Tests that depend on the local zone set TZ to Auckland before
 * making a local value, because the expected results hold only there.
 */
#include "shared/src/utils/civil_date.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tessarel {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// The surplus is carried forward or back. 31 February 2026 is three days past the 28th, so 3
// March, but 2 March in the leap year 2028. Day 99 of December leaves 68 after December, 37 after
// January and 9 after February: 9 March. Month -11 is twelve before January 2026, so January 2025.
TEST(CivilDateTest, CarriesMonthsAndDaysOutsideTheirRangesIntoTheNeighbouringOnes) {
  const struct {
    int year;
    int month;
    int day;
    CivilDate expected;
  } cases[] = {
      {2026, 2, 31, year{2026} / month{3} / day{3}},  {2028, 2, 31, year{2028} / month{3} / day{2}},
      {2026, 7, 0, year{2026} / month{6} / day{30}},  {2026, 13, 1, year{2027} / month{1} / day{1}},
      {2026, 0, 1, year{2025} / month{12} / day{1}},  {2026, -11, 1, year{2025} / month{1} / day{1}},
      {2026, 12, 99, year{2027} / month{3} / day{9}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(civilDate(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
    // A std::chrono date can hold a day that does not exist, so ok() is checked as well.
    EXPECT_TRUE(civilDate(c.year, c.month, c.day).ok());
  }
  EXPECT_EQ(addDays(civilDate(2026, 12, 31), 1), civilDate(2027, 1, 1));
  // Weekdays run from Monday as 1 to Sunday as 7.
  EXPECT_EQ(isoWeekday(civilDate(2026, 6, 1)), 1);
  EXPECT_EQ(isoWeekday(civilDate(2026, 6, 7)), 7);
  EXPECT_EQ(dayMonthYearText(civilDate(2026, 7, 31)), "31/7/2026");
}

TEST(CivilDateTest, ReadsAndWritesLocalDatesInTheProcesssZone) {
  setenv("TZ", "Pacific/Auckland", 1);
  // Eleven in the evening of 31 May in UTC is already 1 June in Auckland.
  EXPECT_EQ(localDate(DateTime::utc(2026, 5, 31, 23)), civilDate(2026, 6, 1));
  // Auckland is twelve hours ahead in June, so its midnight falls at noon UTC on the day before.
  EXPECT_EQ(localMidnight(civilDate(2026, 6, 1)).toIso8601Utc(), "2026-05-31T12:00:00.000Z");
}

TEST(CivilDateTest, ReadsTheDateAValueCarriesInTheZoneItWasWrittenIn) {
  setenv("TZ", "Pacific/Auckland", 1);
  // 23:00 UTC is the next day in Auckland, but a value written in UTC keeps its UTC date.
  EXPECT_EQ(dateAsRead(DateTime::parse("2026-05-31T23:00:00Z")), civilDate(2026, 5, 31));
  // At +12:00 this is 11:00 UTC on the same day, so the written date and the UTC date agree.
  EXPECT_EQ(dateAsRead(DateTime::parse("2026-05-31T23:00:00+12:00")), civilDate(2026, 5, 31));
  EXPECT_EQ(dateAsRead(DateTime::parse("2026-05-31T23:30:00")), civilDate(2026, 5, 31));
  EXPECT_EQ(dateAsRead(DateTime::parse("2026-06-01")), civilDate(2026, 6, 1));
}

// The local midnights of 22 and 30 September are 191 hours apart, not 192. Dividing by 24 and
// cutting off would give 7 instead of 8.
TEST(CivilDateTest, CountsCalendarDaysAcrossADaylightSavingChange) {
  setenv("TZ", "Pacific/Auckland", 1);
  // Daylight time starts on 27 Sep 2026: that local day is 23 hours long, and still one day.
  EXPECT_EQ(daysBetween(civilDate(2026, 9, 22), civilDate(2026, 9, 30)), 8);
  EXPECT_EQ(daysBetween(civilDate(2026, 9, 30), civilDate(2026, 9, 22)), -8);
  EXPECT_EQ(daysBetween(civilDate(2026, 12, 31), civilDate(2027, 1, 1)), 1);
  EXPECT_EQ(daysBetween(civilDate(2026, 3, 1), civilDate(2026, 3, 1)), 0);
}

// A day counts once the clock shows the start's time of day again, whether 23 or 25 hours have
// passed. Part days are cut towards zero in both directions, so 23 hours ahead gives 0 and not -1.
TEST(CivilDateTest, CountsWholeLocalDaysAtTheStartsTimeOfDayWhateverTheDaysLength) {
  setenv("TZ", "Pacific/Auckland", 1);
  struct Case {
    const char* what;
    DateTime from;
    DateTime to;
    int days;
  };
  const Case cases[] = {
      {"the same instant", DateTime::local(2026, 3, 5, 10), DateTime::local(2026, 3, 5, 10), 0},
      {"23 hours on an ordinary day", DateTime::local(2026, 3, 4, 11), DateTime::local(2026, 3, 5, 10), 0},
      {"a minute short of a day", DateTime::local(2026, 3, 4, 10), DateTime::local(2026, 3, 5, 9, 59), 0},
      {"exactly a day", DateTime::local(2026, 3, 4, 10), DateTime::local(2026, 3, 5, 10), 1},
      {"the 23-hour day daylight time starts on", DateTime::local(2026, 9, 26, 10), DateTime::local(2026, 9, 27, 10),
       1},
      {"the 25-hour day daylight time ends on", DateTime::local(2026, 4, 4, 10), DateTime::local(2026, 4, 5, 10), 1},
      {"45 days", DateTime::local(2026, 1, 19, 10), DateTime::local(2026, 3, 5, 10), 45},
      {"a day ahead", DateTime::local(2026, 3, 6, 10), DateTime::local(2026, 3, 5, 10), -1},
      {"23 hours ahead", DateTime::local(2026, 3, 6, 9), DateTime::local(2026, 3, 5, 10), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(wholeLocalDaysBetween(c.from, c.to), c.days) << c.what;
}

TEST(CivilDateTest, StepsLocalDaysKeepingTheTimeOfDayAcrossADaylightSavingChange) {
  // Adding 48 hours would give 10:30 on 28 September. Keeping 9:30 at +13 gives 20:30 UTC on the
  // 27th.
  setenv("TZ", "Pacific/Auckland", 1);
  // The clocks go forward on 27 Sep 2026 (NZST +12 to NZDT +13) and back on 5 Apr 2026.
  EXPECT_EQ(addLocalDays(DateTime::local(2026, 9, 26, 9, 30), 2).toIso8601Utc(), "2026-09-27T20:30:00.000Z");
  EXPECT_EQ(addLocalDays(DateTime::local(2026, 4, 6, 9), -2).toIso8601Utc(), "2026-04-03T20:00:00.000Z");
  // A step of zero must return the same instant, down to its 250 microseconds.
  EXPECT_EQ(addLocalDays(DateTime::local(2026, 3, 1, 8, 0, 0, 250), 0).microsecondsSinceEpoch(),
            DateTime::local(2026, 3, 1, 8, 0, 0, 250).microsecondsSinceEpoch());
  // The steps are local days, so even a UTC value comes back as a local one.
  EXPECT_FALSE(addLocalDays(DateTime::utc(2026, 3, 1), 1).isUtc());
}

}  // namespace
}  // namespace tessarel
