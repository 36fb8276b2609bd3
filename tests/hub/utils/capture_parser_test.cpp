/*
 * Checks how a typed sentence is split into a title, an optional day and a duration in days, with
 * "today" fixed by a virtual clock. The fixture sets the time zone first, then a test picks its
 * date with setToday before it parses, since relative words and missing years are resolved against
 * that date. Phrases that are understood leave the title, and the rest is tidied of extra blanks
 * and outer dashes.
 */
#include "hub/utils/capture_parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/async/clock.h"

namespace cadix {
namespace {

using tessarel::civilDate;
using tessarel::CivilDate;
using tessarel::DateTime;

// Each test runs in its own process, so the zone set here is the process's.
class CaptureParserTest : public testing::Test {
 protected:
  CaptureParserTest() { setenv("TZ", "Pacific/Auckland", 1); }

  // Ten in the morning, local time, of the given day.
  void setToday(int year, int month, int day) {
    // The clock takes milliseconds, hence the division. Ten in the morning in Auckland is still
    // the day before in UTC: 1 June 10:00 is 31 May 22:00 UTC, so a parser that took the UTC date
    // would be a day off here.
    clock_.emplace(DateTime::local(year, month, day, 10).microsecondsSinceEpoch() / 1000);
    scoped_.emplace(*clock_);
  }

  // Declared before scoped_, so that at the end of a test the scope is destroyed first, while its
  // clock still exists.
  std::optional<tessarel::platform::VirtualClock> clock_;
  std::optional<tessarel::platform::ScopedClock> scoped_;
};

struct Expected {
  const char* text;
  const char* title;
  std::optional<CivilDate> day;
  int durationDays;
};

void expectParses(const Expected& expected) {
  const CaptureParsed parsed = CaptureParser::parse(expected.text);
  EXPECT_EQ(parsed.title, expected.title) << expected.text;
  EXPECT_EQ(parsed.day, expected.day) << expected.text;
  EXPECT_EQ(parsed.durationDays, expected.durationDays) << expected.text;
}

TEST_F(CaptureParserTest, ReadsTheDayTheDurationAndTheTitleOutOfASentenceOnTheFirstOfJune) {
  setToday(2026, 6, 1);  // a Monday
  // "in 3 days" sets the day and leaves the duration at 1, while a bare "3 days" sets the
  // duration. A weekday equal to today means next week: Monday 1 June gives 8 June. Names match by
  // their first letters and take the whole word, so "fridge" reads as Friday and "5 marble" as 5
  // March. Days outside the month roll over: 31 February is 28 + 3, so 3 March, and 0 July is 30
  // June.
  const Expected cases[] = {
      {"Pour L2 slab Fri 31 Jul — 3 days after tanking", "Pour L2 slab — after tanking", civilDate(2026, 7, 31), 3},
      {"POUR L2 SLAB FRI 31 JUL — 3 DAYS AFTER TANKING", "POUR L2 SLAB — AFTER TANKING", civilDate(2026, 7, 31), 3},
      {"Order windows tomorrow", "Order windows", civilDate(2026, 6, 2), 1},
      {"call engineer today or tomorrow", "call engineer or tomorrow", civilDate(2026, 6, 1), 1},
      {"Strip formwork in 0 days", "Strip formwork", civilDate(2026, 6, 1), 1},
      {"Strip formwork in 1000 days", "Strip formwork in 1000 days", std::nullopt, 1},
      {"Cure slab in 3 days", "Cure slab", civilDate(2026, 6, 4), 1},
      {"Inspection Monday", "Inspection", civilDate(2026, 6, 8), 1},
      {"Fit fridge", "Fit", civilDate(2026, 6, 5), 1},
      {"Replace sunroof", "Replace", civilDate(2026, 6, 7), 1},
      {"5 marble tiles", "tiles", civilDate(2026, 3, 5), 1},
      {"31 feb", "", civilDate(2026, 3, 3), 1},
      {"0 Jul", "", civilDate(2026, 6, 30), 1},
      {"Scaffold up 2d", "Scaffold up", std::nullopt, 2},
      {"Prime walls 2-day job", "Prime walls job", std::nullopt, 2},
      {"tomorrow", "", civilDate(2026, 6, 2), 1},
      {"  — Sand floors,  then   seal —  ", "Sand floors, then seal", std::nullopt, 1},
      // A no-break space is a blank to the patterns whatever the locale.
      {"Cure slab in\u00a03\u00a0days", "Cure slab", civilDate(2026, 6, 4), 1},
      {"   ", "", std::nullopt, 1},
  };
  for (const Expected& expected : cases) expectParses(expected);
}

// From 1 December, 3 March lies 273 days back and moves to 2027, while 10 June lies 174 days back
// and stays in 2026. In the leap year 2028, 31 February is 29 + 2, so 2 March.
TEST_F(CaptureParserTest, ADayOfTheMonthMoreThanHalfAYearBackFallsInTheNextYear) {
  setToday(2026, 12, 1);
  expectParses({"Fix gutter 3 Mar", "Fix gutter", civilDate(2027, 3, 3), 1});
  expectParses({"10 Jun", "", civilDate(2026, 6, 10), 1});
  setToday(2028, 6, 1);
  expectParses({"31 feb", "", civilDate(2028, 3, 2), 1});
}

// A duration of 1 is also what a text without one gets, so "1d" alone counts as empty while "2d"
// does not.
TEST_F(CaptureParserTest, IsEmptyOnlyWithoutTitleDayAndALongerDuration) {
  setToday(2026, 6, 1);
  EXPECT_TRUE(CaptureParser::parse("").isEmpty());
  EXPECT_TRUE(CaptureParser::parse("1d").isEmpty());
  EXPECT_FALSE(CaptureParser::parse("2d").isEmpty());
  EXPECT_FALSE(CaptureParser::parse("tomorrow").isEmpty());
  EXPECT_FALSE(CaptureParser::parse("Tile").isEmpty());
}

}  // namespace
}  // namespace cadix
