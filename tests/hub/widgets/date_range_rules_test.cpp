/*
 * Exercises the date-range rules through their public calls: an editor state takes optional stored
 * dates, is driven by taps and clears, and returns a result that becomes a payload of keys to set
 * and to remove. Further tests cover chip text, due tone, month grids and locale week order. The
 * results depend on the process-wide TZ variable and the current clock, so a test that builds
 * local dates fixes both first.
 */
#include "hub/widgets/date_range_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/async/clock.h"
#include "tests/support/compiled_locale.h"

namespace cadix {
namespace {

using tessarel::DateTime;

// Thirteen hours ahead of UTC, where local and UTC days differ; "today" is 1 June 2025 there.
class DateRangeRulesTest : public testing::Test {
 protected:
  // POSIX offsets have the sign reversed: -13 means UTC+13 and <+13> is just its name. Without a
  // daylight saving rule, local midnight is 11:00 UTC on the day before.
  DateRangeRulesTest() { setenv("TZ", "<+13>-13", 1); }

  static DateTime local(int year, int month, int day, int hour = 0, int minute = 0) {
    return DateTime::local(year, month, day, hour, minute);
  }

  // Midnight UTC is 13:00 local on the same date. clock_ must stay declared before scoped_, which
  // refers to it, so that it is destroyed after it.
  tessarel::platform::VirtualClock clock_{DateTime::utc(2025, 6, 1).microsecondsSinceEpoch() / 1000};
  tessarel::platform::ScopedClock scoped_{clock_};
};

// With a start but no due date, the editor opens aimed at due. The result cuts 9:30 to midnight,
// yet reports no change, because edits are judged by calendar day.
TEST_F(DateRangeRulesTest, OpensOnTheDaysOfWhatItIsGivenAndReturnsLocalMidnights) {
  DateRangeEditorState state(local(2025, 1, 5, 9, 30), std::nullopt, DateRangeEditorMode::range);
  EXPECT_EQ(state.target(), DateEndpoint::due);
  EXPECT_EQ(state.visibleYear(), 2025);
  EXPECT_EQ(state.visibleMonth(), 1);
  const DateRangeEditResult result = state.result();
  ASSERT_TRUE(result.start);
  EXPECT_EQ(*result.start, local(2025, 1, 5));
  EXPECT_FALSE(result.startChanged);
  EXPECT_FALSE(result.endChanged);
  const DateRangeUpdatePayload payload = dateRangeUpdatePayload(result);
  EXPECT_TRUE(payload.set.empty());
  EXPECT_TRUE(payload.remove.empty());
}

// A tap fills the target and moves it on: 5 sets the start and aims at due, 12 sets due and aims
// back. A due tap before the start becomes the new start. Both ends count, so 5 to 12 is 12 - 5 +
// 1 = 8 days.
TEST_F(DateRangeRulesTest, TapsPickARangeAndAnEarlierTapRestartsIt) {
  const struct {
    const char* label;
    std::vector<int> taps;  // days of January 2025, starting with no dates
    std::optional<int> start, due;
    DateEndpoint target;
    const char* summary;
  } cases[] = {
      {"two taps pick a range", {5, 12}, 5, 12, DateEndpoint::start, "Jan 5 → Jan 12 · 8 days"},
      {"an earlier second tap restarts from it",
       {10, 3},
       3,
       std::nullopt,
       DateEndpoint::due,
       "Starts Jan 3 · no due date"},
      {"the start day itself gives one day", {10, 10}, 10, 10, DateEndpoint::start, "Jan 10 → Jan 10 · 1 day"},
      {"a new start after the due day clears it",
       {10, 20, 25},
       25,
       std::nullopt,
       DateEndpoint::due,
       "Starts Jan 25 · no due date"},
      {"no taps", {}, std::nullopt, std::nullopt, DateEndpoint::start, "No dates set"},
  };
  for (const auto& c : cases) {
    DateRangeEditorState state(std::nullopt, std::nullopt, DateRangeEditorMode::range);
    for (const int day : c.taps) state.tapDay({2025, 1, day});
    const auto dayOf = [](std::optional<int> day) {
      return day ? std::optional<CalendarDay>(CalendarDay{2025, 1, *day}) : std::nullopt;
    };
    EXPECT_EQ(state.start(), dayOf(c.start)) << c.label;
    EXPECT_EQ(state.due(), dayOf(c.due)) << c.label;
    EXPECT_EQ(state.target(), c.target) << c.label;
    EXPECT_EQ(state.summary(), c.summary) << c.label;
  }
}

TEST_F(DateRangeRulesTest, ClosingAPillClearsItsDate) {
  DateRangeEditorState state(local(2025, 1, 5), local(2025, 1, 12), DateRangeEditorMode::range);
  EXPECT_EQ(state.target(), DateEndpoint::start);
  state.clearDue();
  EXPECT_EQ(state.target(), DateEndpoint::start);
  EXPECT_EQ(state.summary(), "Starts Jan 5 · no due date");
  // clearDue left the target on the start, so 9 replaces 5 and 12 then fills due, giving
  // clearStart a full range to act on.
  state.tapDay({2025, 1, 9});
  state.tapDay({2025, 1, 12});
  state.clearStart();
  EXPECT_EQ(state.target(), DateEndpoint::start);
  EXPECT_EQ(state.summary(), "Due Jan 12 · no start date");
  state.clearAll();
  // Changes are measured against the dates the editor was opened with. Both existed then, so both
  // keys are removed.
  const DateRangeUpdatePayload payload = dateRangeUpdatePayload(state.result());
  EXPECT_EQ(payload.set, tessarel::Json::object());
  EXPECT_EQ(payload.remove.dump(), R"({"timeStart":true,"timeEnd":true})");
}

TEST_F(DateRangeRulesTest, TheMonthsAndDaysStopAtTheSelectableWindow) {
  DateRangeEditorState first(local(2000, 1, 15), std::nullopt, DateRangeEditorMode::range);
  EXPECT_FALSE(first.canShowPreviousMonth());
  EXPECT_TRUE(first.canShowNextMonth());
  // shiftMonth itself is not bound by the window: it carries into December 1999 although
  // canShowPreviousMonth is false. Taps, tested below, are dropped outside it.
  first.shiftMonth(-1);
  EXPECT_EQ(first.visibleYear(), 1999);
  EXPECT_EQ(first.visibleMonth(), 12);
  DateRangeEditorState last(local(2100, 12, 1), std::nullopt, DateRangeEditorMode::range);
  EXPECT_FALSE(last.canShowNextMonth());
  last.shiftMonth(1);
  EXPECT_EQ(last.visibleYear(), 2101);
  EXPECT_EQ(last.visibleMonth(), 1);
  DateRangeEditorState state(std::nullopt, std::nullopt, DateRangeEditorMode::range);
  state.tapDay({1999, 12, 31});
  state.tapDay({2101, 1, 1});
  EXPECT_EQ(state.start(), std::nullopt);
  EXPECT_FALSE(DateRangeEditorState::selectable({1999, 12, 31}));
  EXPECT_TRUE(DateRangeEditorState::selectable({2100, 12, 31}));
}

// The tap goes to due, and the summary ignores the start. 5 January lies before the 1 March start,
// which would restart a range, but here the start is kept.
TEST_F(DateRangeRulesTest, SingleModeEditsOneDateAndKeepsTheStart) {
  DateRangeEditorState state(local(2025, 3, 1, 8), std::nullopt, DateRangeEditorMode::single);
  EXPECT_EQ(state.target(), DateEndpoint::due);
  EXPECT_EQ(state.summary(), "No date set");
  state.tapDay({2025, 1, 5});
  EXPECT_EQ(state.summary(), "Jan 5, 2025");
  const DateRangeEditResult result = state.result();
  EXPECT_EQ(result.start, local(2025, 3, 1));
  EXPECT_FALSE(result.startChanged);
  EXPECT_TRUE(result.endChanged);
}

// At UTC+13, 5 January 0:00 is 4 January 11:00 UTC. A changed endpoint with a value goes under
// set, one without a value under remove.
TEST_F(DateRangeRulesTest, ThePayloadWritesLocalMidnightInUtcAndAStoredDateReadsAsItsLocalDay) {
  DateRangeEditResult result{.start = local(2025, 1, 5), .end = std::nullopt, .startChanged = true, .endChanged = true};
  const DateRangeUpdatePayload payload = dateRangeUpdatePayload(result);
  EXPECT_EQ(payload.set.dump(), R"({"timeStart":"2025-01-04T11:00:00.000Z"})");
  EXPECT_EQ(payload.remove.dump(), R"({"timeEnd":true})");

  const DateTime stored = DateTime::parse("2025-01-04T11:00:00.000Z");
  EXPECT_EQ(CalendarDay::of(stored), (CalendarDay{2025, 1, 5}));
  DateRangeEditorState unchanged(std::nullopt, stored, DateRangeEditorMode::range);
  const DateRangeUpdatePayload none = dateRangeUpdatePayload(unchanged.result());
  EXPECT_TRUE(none.set.empty());
  EXPECT_TRUE(none.remove.empty());
}

// The year is judged per date against the clock's 2025, so Dec 28 stays bare beside Jan 3, 2026. A
// range inside one month shrinks to its days without a year, even in 2023.
TEST_F(DateRangeRulesTest, TheChipLabelsByWhatIsSetWithTheYearOnlyOutsideThisOne) {
  const struct {
    const char* label;
    std::optional<DateTime> start, due;
    const char* shown;
  } cases[] = {
      {"neither", std::nullopt, std::nullopt, "Set dates"},
      {"start only", local(2025, 1, 5), std::nullopt, "From Jan 5"},
      {"due only, another year", std::nullopt, local(2026, 1, 12), "Due Jan 12, 2026"},
      {"one month of another year", local(2023, 1, 5), local(2023, 1, 12), "Jan 5–12"},
      {"across the year", local(2025, 12, 28), local(2026, 1, 3), "Dec 28 → Jan 3, 2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(dateRangeChipLabel(c.start, c.due), c.shown) << c.label;
  EXPECT_EQ(formatShortDate(local(2025, 1, 5)), "Jan 5");
  EXPECT_EQ(formatShortDate(local(2026, 1, 5)), "Jan 5, 2026");
  EXPECT_EQ(formatLongDate({2025, 1, 5}), "Jan 5, 2025");
}

TEST_F(DateRangeRulesTest, TheChipIsAmberOnTheDueDayAndErrorColouredAfterIt) {
  EXPECT_EQ(dueToneOf(local(2025, 6, 1, 23, 59)), DueTone::dueToday);
  EXPECT_EQ(dueToneOf(local(2025, 5, 31)), DueTone::overdue);
  // This is 1 June 11:00 UTC, the same UTC date as the clock, so the case fails if UTC days are
  // compared instead of local ones.
  EXPECT_EQ(dueToneOf(local(2025, 6, 2)), DueTone::normal);
  EXPECT_EQ(dueToneOf(std::nullopt), DueTone::normal);
}

// The third argument is the first column's weekday, 0 for Sunday and 1 for Monday. March has 6
// blanks and 31 days: 37 cells, more than five rows of 7 hold.
TEST_F(DateRangeRulesTest, GridsStartOnTheFirstWeekdayAndLongMonthsNeedSixRows) {
  // June 2025 starts on a Sunday, March 2025 on a Saturday.
  EXPECT_EQ(leadingBlanks(2025, 6, 0), 0);
  EXPECT_EQ(leadingBlanks(2025, 6, 1), 6);
  EXPECT_EQ(leadingBlanks(2025, 3, 0), 6);
  EXPECT_GT(leadingBlanks(2025, 3, 0) + daysInMonth(2025, 3), 35);
  EXPECT_EQ(daysInMonth(2024, 2), 29);
}

// Auckland's clocks go forward on 27 September 2026: the range has 71 hours but three calendar days.
TEST(DateRangeDaysTest, CountsCalendarDaysAcrossAClockChange) {
  // Set before any local date is built. The two midnights are 47 hours apart, so dividing by 24
  // and dropping the rest would give 2 days instead of 3.
  setenv("TZ", "Pacific/Auckland", 1);
  tessarel::platform::VirtualClock clock{DateTime::utc(2026, 6, 1).microsecondsSinceEpoch() / 1000};
  tessarel::platform::ScopedClock scoped{clock};
  DateRangeEditorState state(DateTime::local(2026, 9, 26), DateTime::local(2026, 9, 28), DateRangeEditorMode::range);
  EXPECT_EQ(state.summary(), "Sep 26 → Sep 28 · 3 days");
}

TEST(DateRangeLocaleTest, TheWeekStartsOnTheLocalesFirstDay) {
  const struct {
    const char* locale;
    int first;
    const char* letters;
  } cases[] = {{"en_US", 0, "SMTWTFS"}, {"en_GB", 1, "MTWTFSS"}};
  for (const auto& c : cases) {
    tessarel::test::CompiledLocale locale(c.locale, "UTF-8");
    // The skip leaves the whole test body, so the locales after this one are not tried either.
    if (locale.skipReason()) GTEST_SKIP() << *locale.skipReason();
    EXPECT_EQ(localeFirstWeekday(), c.first) << c.locale;
    std::string letters;
    for (const std::string& letter : localeWeekdayLetters(localeFirstWeekday())) letters += letter;
    EXPECT_EQ(letters, c.letters) << c.locale;
    EXPECT_EQ(localeMonthYear(2025, 1), "January 2025") << c.locale;
  }
}

}  // namespace
}  // namespace cadix
