/*
 * Checks the conversion of an instant to local calendar fields, the short English month names, and
 * two ways of writing a date. The relative card text takes the current time as an argument, so its
 * cases don't depend on when they run.
 */
#include "shared/src/utils/local_date_time_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace tessarel::local_date_time_fields_test {
namespace {

TEST(LocalDateTimeFieldsTest, AnInstantReadsInTheLocalZoneAndMonthsHaveEnglishShortNames) {
  // One hour east of UTC, read by GLib when it first looks at the local zone (each test runs in its own process).
  setenv("TZ", "<+01>-1", 1);
  // 14:07:59 UTC is 15:07 one hour east; the seconds have no field and are dropped, not rounded
  // up.
  EXPECT_EQ(localDateTimeFields(DateTime::utc(2024, 3, 5, 14, 7, 59)),
            (LocalDateTimeFields{.year = 2024, .month = 3, .day = 5, .hour = 15, .minute = 7}));
  EXPECT_EQ(localDateTimeFields(DateTime::utc(2024, 12, 31, 23, 30)),
            (LocalDateTimeFields{.year = 2025, .month = 1, .day = 1, .hour = 0, .minute = 30}))
      << "past midnight locally";
  EXPECT_EQ(shortMonthName(1), "Jan");
  EXPECT_EQ(shortMonthName(3), "Mar");
  EXPECT_EQ(shortMonthName(12), "Dec");
  // Months count from 1 to 12, and a number outside that range gives empty text.
  EXPECT_EQ(shortMonthName(0), "");
  EXPECT_EQ(shortMonthName(13), "");
}

TEST(LocalDateTimeFieldsTest, ADateReadsAsItsShortMonthDayAndYear) {
  EXPECT_EQ(monthDayYearText(2025, 3, 5), "Mar 5, 2025");
  EXPECT_EQ(monthDayYearText(2024, 12, 31), "Dec 31, 2024");
  EXPECT_EQ(monthDayYearText(1999, 1, 1), "Jan 1, 1999");
}

TEST(LocalDateTimeFieldsTest, ACardDateCountsWhole24HourPeriodsThenShowsTheDay) {
  const DateTime now = DateTime::local(2024, 3, 12, 1, 0);
  const std::int64_t hour = 3'600'000'000;
  // Steps back in absolute time; a negative count gives a moment after now.
  const auto before = [&](std::int64_t hours) {
    return DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - hours * hour, false);
  };
  // Elapsed time decides, not the calendar day: at 01:00, 3 hours ago was the day before, yet it
  // is zero whole periods and reads "Today". 30 hours hold one period, and from seven on the date
  // appears, day before month.
  const struct {
    const char* label;
    DateTime date;
    const char* text;
  } rows[] = {
      {"3 h ago, before midnight", before(3), "Today"}, {"30 h ago", before(30), "Yesterday"},
      {"6 days ago", before(6 * 24), "6d ago"},         {"7 days ago", DateTime::local(2024, 3, 5, 1, 0), "5/3/2024"},
      {"a day ahead", before(-24), "-1d ago"},          {"just now", now, "Today"}};
  for (const auto& row : rows) EXPECT_EQ(formatAssessmentCardDate(row.date, now), row.text) << row.label;
}

}  // namespace
}  // namespace tessarel::local_date_time_fields_test
