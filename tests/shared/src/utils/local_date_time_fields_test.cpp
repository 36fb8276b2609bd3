#include "shared/src/utils/local_date_time_fields.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tessarel::local_date_time_fields_test {
namespace {

TEST(LocalDateTimeFieldsTest, AnInstantReadsInTheLocalZoneAndMonthsHaveEnglishShortNames) {
  // One hour east of UTC, read by GLib when it first looks at the local zone (each test runs in its own process).
  setenv("TZ", "<+01>-1", 1);
  EXPECT_EQ(localDateTimeFields(DateTime::utc(2024, 3, 5, 14, 7, 59)),
            (LocalDateTimeFields{.year = 2024, .month = 3, .day = 5, .hour = 15, .minute = 7}));
  EXPECT_EQ(localDateTimeFields(DateTime::utc(2024, 12, 31, 23, 30)),
            (LocalDateTimeFields{.year = 2025, .month = 1, .day = 1, .hour = 0, .minute = 30}))
      << "past midnight locally";
  EXPECT_EQ(shortMonthName(1), "Jan");
  EXPECT_EQ(shortMonthName(3), "Mar");
  EXPECT_EQ(shortMonthName(12), "Dec");
  EXPECT_EQ(shortMonthName(0), "");
  EXPECT_EQ(shortMonthName(13), "");
}

TEST(LocalDateTimeFieldsTest, ADateReadsAsItsShortMonthDayAndYear) {
  EXPECT_EQ(monthDayYearText(2025, 3, 5), "Mar 5, 2025");
  EXPECT_EQ(monthDayYearText(2024, 12, 31), "Dec 31, 2024");
  EXPECT_EQ(monthDayYearText(1999, 1, 1), "Jan 1, 1999");
}

}  // namespace
}  // namespace tessarel::local_date_time_fields_test
