/*
 * Checks reading and writing of ISO 8601 texts by DateTime. Parsing is strict about ranges but
 * accepts several spellings, and a text with a zone becomes a UTC instant while one without stays
 * local. Writing gives UTC with three or six decimals, and what is written reads back as the same
 * instant.
 */
#include "shared/src/utils/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tessarel::date_time_test {
namespace {

// An offset is taken away from the written time: 12:30 at +02:30 and 08:00 at -0200 are both 10:00
// UTC. Digits past the microsecond are cut, not rounded, so .1234567 ends in 456. The 1969 case
// covers instants before the epoch, where the count is negative.
TEST(DateTimeTest, ZonedTextsReadAsUtcInstants) {
  const struct {
    const char* text;
    const char* utc;
  } cases[] = {
      {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01T10:00:00.123Z", "2024-05-01T10:00:00.123Z"},
      {"2024-05-01T10:00:00.123456Z", "2024-05-01T10:00:00.123456Z"},
      {"2024-05-01T10:00:00.1234567Z", "2024-05-01T10:00:00.123456Z"},
      {"2024-05-01T10:00:00,5Z", "2024-05-01T10:00:00.500Z"},
      {"2024-05-01 10:00Z", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01T10Z", "2024-05-01T10:00:00.000Z"},
      {"20240501T100000Z", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01T12:30:00+02:30", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01T08:00:00-0200", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01T12:00:00+02", "2024-05-01T10:00:00.000Z"},
      {"2024-05-01T10:00:00 Z", "2024-05-01T10:00:00.000Z"},
      {"2024-02-29T00:00:00z", "2024-02-29T00:00:00.000Z"},
      {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DateTime value = DateTime::parse(c.text);
    EXPECT_TRUE(value.isUtc());
    EXPECT_EQ(value.toIso8601Utc(), c.utc);
  }
}

// Out-of-range parts are refused here, not carried over: 29 February fails in 2023, and so does
// hour 24. The text must match to its end, without spaces before it or anything after the zone.
TEST(DateTimeTest, MalformedTextsAreFormatErrors) {
  for (const char* text : {"", "yesterday", "2024-13-01", "2023-02-29", "2024-05-01T24:00:00Z", "2024-05-01T10:60Z",
                           "2024-05-01T10:00:00.Z", "2024-05-01T", "2024-05-01T10:00:00+25:00", "2024-05-01X",
                           "0000-01-01", "2024-5-1", " 2024-05-01", "2024-05-01T10:00:00Zjunk"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW((void)DateTime::parse(text), DateFormatError);
  }
}

TEST(DateTimeTest, TextsWithoutAZoneAreLocalTime) {
  // A fixed zone two hours east of UTC, read by GLib when it first looks at the local zone.
  setenv("TZ", "<+02>-2", 1);
  // Two hours east, 10:00 is 08:00 UTC, and a bare date is local midnight, 22:00 UTC on the day
  // before.
  const DateTime value = DateTime::parse("2024-05-01T10:00:00");
  EXPECT_FALSE(value.isUtc());
  EXPECT_EQ(value, DateTime::local(2024, 5, 1, 10));
  EXPECT_EQ(value.toIso8601Utc(), "2024-05-01T08:00:00.000Z");
  EXPECT_EQ(DateTime::parse("2024-05-01").toIso8601Utc(), "2024-04-30T22:00:00.000Z");
}

// Covers both ends of the range, years 1 and 9999, and 7 microseconds, which would be lost if only
// milliseconds were written.
TEST(DateTimeTest, WritingAndReadingBackKeepsTheInstant) {
  for (const DateTime value :
       {DateTime::utc(2024, 5, 1, 10), DateTime::utc(1, 1, 1), DateTime::utc(9999, 12, 31, 23, 59, 59, 999999),
        DateTime::utc(2000, 2, 29, 12, 0, 0, 1000), DateTime::utc(1970, 1, 1, 0, 0, 0, 7)}) {
    SCOPED_TRACE(value.toIso8601Utc());
    EXPECT_EQ(DateTime::parse(value.toIso8601Utc()), value);
  }
}

// The last argument is in microseconds: 1000 is a whole millisecond and takes three decimals, 1001
// needs six.
TEST(DateTimeTest, MicrosecondsAreWrittenOnlyWhenNotZero) {
  EXPECT_EQ(DateTime::utc(2024, 5, 1, 10, 0, 0, 1000).toIso8601Utc(), "2024-05-01T10:00:00.001Z");
  EXPECT_EQ(DateTime::utc(2024, 5, 1, 10, 0, 0, 1001).toIso8601Utc(), "2024-05-01T10:00:00.001001Z");
  // Unlike parse, the factory carries a month past 12 into the next year.
  EXPECT_EQ(DateTime::utc(2024, 13, 1).toIso8601Utc(), "2025-01-01T00:00:00.000Z");
}

TEST(DateTimeTest, AFormatErrorNamesTheFieldWhenGivenOne) {
  const DateFormatError error("nope", "createdAt");
  EXPECT_STREQ(error.what(), R"(Invalid date format under "createdAt": "nope")");
  EXPECT_EQ(error.field(), "createdAt");
}

}  // namespace
}  // namespace tessarel::date_time_test
