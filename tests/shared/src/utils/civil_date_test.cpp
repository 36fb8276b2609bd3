#include "shared/src/utils/civil_date.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tessarel {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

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
    EXPECT_TRUE(civilDate(c.year, c.month, c.day).ok());
  }
  EXPECT_EQ(addDays(civilDate(2026, 12, 31), 1), civilDate(2027, 1, 1));
  EXPECT_EQ(isoWeekday(civilDate(2026, 6, 1)), 1);
  EXPECT_EQ(isoWeekday(civilDate(2026, 6, 7)), 7);
  EXPECT_EQ(dayMonthYearText(civilDate(2026, 7, 31)), "31/7/2026");
}

TEST(CivilDateTest, ReadsAndWritesLocalDatesInTheProcesssZone) {
  setenv("TZ", "Pacific/Auckland", 1);
  // Eleven in the evening of 31 May in UTC is already 1 June in Auckland.
  EXPECT_EQ(localDate(DateTime::utc(2026, 5, 31, 23)), civilDate(2026, 6, 1));
  EXPECT_EQ(localMidnight(civilDate(2026, 6, 1)).toIso8601Utc(), "2026-05-31T12:00:00.000Z");
}

}  // namespace
}  // namespace tessarel
