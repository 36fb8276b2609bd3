/*
 * Checks the day rail's column texts, date ranges, clock times and status chips. The column
 * functions take today as an argument, so those results do not depend on the day the tests run.
 * The fixture fixes the time zone, which the clock texts need.
 */
#include "hub/features/project_hub/overview/day_rail_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace cadix::day_rail_texts_test {
namespace {

using tessarel::CivilDate;
using tessarel::civilDate;
using tessarel::ProcessingStatus;

class DayRailTextsTest : public testing::Test {
 protected:
  // A fixture is constructed anew for each test, so the zone is set before the test body reads
  // local time. It stays set in the process afterwards.
  DayRailTextsTest() { setenv("TZ", "Pacific/Auckland", 1); }
};

// Today is Thursday 5 March 2026.
TEST_F(DayRailTextsTest, ColumnsAreNamedByTheirOffsetFromTodayAndWeekdaysFurtherOut) {
  // Only the days next to today get a word; two days back or three ahead already use the weekday.
  // Today shares the empty text of past days but has an add label of its own.
  const CivilDate today = civilDate(2026, 3, 5);
  const struct {
    CivilDate day;
    const char* title;
    const char* empty;
    const char* add;
  } cases[] = {
      {civilDate(2026, 3, 2), "Mon · 2 Mar", "No recorded tasks.", "Log work for this day"},
      {civilDate(2026, 3, 3), "Tue · 3 Mar", "No recorded tasks.", "Log work for this day"},
      {civilDate(2026, 3, 4), "Yesterday · 4 Mar", "No recorded tasks.", "Log work for this day"},
      {civilDate(2026, 3, 5), "Today · 5 Mar", "No recorded tasks.", "Add task for today"},
      {civilDate(2026, 3, 6), "Tomorrow · 6 Mar", "Nothing scheduled.", "Add task for this day"},
      {civilDate(2026, 3, 8), "Sun · 8 Mar", "Nothing scheduled.", "Add task for this day"},
  };
  for (const auto& c : cases) {
    const std::string day = dayRailDateIso(c.day);
    EXPECT_EQ(dayRailColumnTitle(c.day, today), c.title) << day;
    EXPECT_EQ(dayRailEmptyText(c.day, today), c.empty) << day;
    EXPECT_EQ(dayRailAddLabel(c.day, today), c.add) << day;
  }
  // The range runs from the day before the anchor to the day after it, so 1 January reaches into
  // both years.
  EXPECT_EQ(dayRailRangeText(today), "4 Mar – 6 Mar");
  EXPECT_EQ(dayRailRangeText(civilDate(2026, 1, 1)), "31 Dec – 2 Jan");
  EXPECT_EQ(dayRailDateIso(civilDate(2026, 3, 4)), "2026-03-04");
}

// Daylight saving ends in this zone on 5 April 2026, which makes that day 25 hours long. A step of
// 24 hours from its midnight would end at 23:00 on the same date, so steps must count calendar
// dates.
TEST_F(DayRailTextsTest, StepsAcrossTheEndOfDaylightSavingMoveOneCalendarDateEach) {
  CivilDate anchor = civilDate(2026, 4, 3);
  for (const char* range : {"3 Apr – 5 Apr", "4 Apr – 6 Apr", "5 Apr – 7 Apr"}) {
    anchor = tessarel::addDays(anchor, 1);
    EXPECT_EQ(dayRailRangeText(anchor), range);
  }
  // The way back starts from the anchor 6 April and must cross the long day just as evenly.
  for (const char* range : {"4 Apr – 6 Apr", "3 Apr – 5 Apr"}) {
    anchor = tessarel::addDays(anchor, -1);
    EXPECT_EQ(dayRailRangeText(anchor), range);
  }
}

TEST_F(DayRailTextsTest, TheTimeCellIsTheLocalTwentyFourHourClockOrADash) {
  EXPECT_EQ(dayRailTimeText(tessarel::DateTime::local(2026, 3, 5, 9, 30)), "09:30");
  EXPECT_EQ(dayRailTimeText(tessarel::DateTime::local(2026, 3, 5, 0, 0)), "00:00") << "local midnight";
  // The zone is 13 hours ahead of UTC in early March, so 20:45 becomes 09:45 on the next day.
  EXPECT_EQ(dayRailTimeText(tessarel::DateTime::parse("2026-03-04T20:45:00Z")), "09:45") << "UTC read locally";
  EXPECT_EQ(dayRailTimeText(std::nullopt), "—");
}

// Several statuses share one chip, and a task without a status gets the same look as one not
// started.
TEST_F(DayRailTextsTest, TheStatusChipFollowsItsTableAndErroredReadsOpen) {
  const struct {
    std::optional<ProcessingStatus> status;
    StatusChipLook look;
  } cases[] = {
      {ProcessingStatus::todayActive, {"TODAY", CadixChipVariant::warn}},
      {ProcessingStatus::inProgress, {"IN PROGRESS", CadixChipVariant::ok}},
      {ProcessingStatus::succeeded, {"DONE", CadixChipVariant::ok}},
      {ProcessingStatus::approved, {"DONE", CadixChipVariant::ok}},
      {ProcessingStatus::published, {"DONE", CadixChipVariant::ok}},
      {ProcessingStatus::cancelled, {"CLOSED", CadixChipVariant::mute}},
      {ProcessingStatus::expired, {"CLOSED", CadixChipVariant::mute}},
      {ProcessingStatus::archived, {"CLOSED", CadixChipVariant::mute}},
      {ProcessingStatus::rejected, {"REJECTED", CadixChipVariant::bad}},
      {ProcessingStatus::underReview, {"REVIEW", CadixChipVariant::warn}},
      {ProcessingStatus::backlog, {"BACKLOG", CadixChipVariant::mute}},
      {ProcessingStatus::errored, {"OPEN", CadixChipVariant::mute}},
      {ProcessingStatus::notStarted, {"OPEN", CadixChipVariant::mute}},
      {std::nullopt, {"OPEN", CadixChipVariant::mute}},
  };
  // The message names the status, since a failing row could not be told apart by its look alone.
  for (const auto& c : cases) {
    EXPECT_EQ(overviewStatusChip(c.status), c.look) << (c.status ? c.status->toString() : "no status");
  }
}

}  // namespace
}  // namespace cadix::day_rail_texts_test
