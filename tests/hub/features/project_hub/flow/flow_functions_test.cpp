/*
 * Checks the helpers behind the task flow: status labels and chip variants, the start of the local
 * day, the overdue rule, and the text shown for task names, initials and days. Apart from the test
 * of the start of today, the tests run a table of cases through the helpers and print something
 * that identifies the row when one fails. The fixture fixes both the time zone and the current
 * time, since several helpers turn a moment into a local date. Several cases sit where the UTC
 * date and the Auckland date differ, so a helper that worked in UTC would fail them.
 */
#include "hub/features/project_hub/flow/flow_functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/async/clock.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"

namespace cadix::flow_functions_test {
namespace {

using tessarel::DateTime;
using tessarel::ProcessingStatus;

// Auckland is 13 hours ahead of UTC in March and November: 23:30 UTC is already the next local day. "Now" is 10:00
// local time on 5 March 2026.
class FlowFunctionsTest : public testing::Test {
 protected:
  // This body runs after clock_ and scoped_ are built. That order does no harm, because the
  // clock's moment is given in UTC and does not depend on TZ.
  FlowFunctionsTest() { setenv("TZ", "Pacific/Auckland", 1); }

  // An empty status or end stays unset on the item, which is how the cases express a task without
  // a status or without a due date.
  static tessarel::LineItem task(std::optional<ProcessingStatus> status, std::optional<DateTime> end) {
    tessarel::LineItem item("t1");
    item.status = status;
    item.timeEnd = end;
    return item;
  }

  // 21:00 UTC on 4 March is already 5 March in Auckland, so "today" differs between the two zones.
  // DateTime counts in microseconds and the clock takes milliseconds, hence the division by 1000.
  tessarel::platform::VirtualClock clock_{DateTime::utc(2026, 3, 4, 21).microsecondsSinceEpoch() / 1000};
  // Declared after clock_, because it takes a reference to it: members are built in declaration
  // order and destroyed in reverse.
  tessarel::platform::ScopedClock scoped_{clock_};
};

TEST_F(FlowFunctionsTest, EveryStatusHasItsLabelAndChipVariantAndNoneIsAWarning) {
  const struct {
    ProcessingStatus status;
    const char* label;
    CadixChipVariant variant;
  } cases[] = {
      {ProcessingStatus::backlog, "Backlog", CadixChipVariant::mute},
      {ProcessingStatus::notStarted, "Not started", CadixChipVariant::mute},
      {ProcessingStatus::draft, "Draft", CadixChipVariant::mute},
      {ProcessingStatus::inProgress, "In progress", CadixChipVariant::set},
      {ProcessingStatus::queued, "Queued", CadixChipVariant::ai},
      {ProcessingStatus::underReview, "In review", CadixChipVariant::ai},
      {ProcessingStatus::submitted, "Submitted", CadixChipVariant::ai},
      {ProcessingStatus::todayActive, "Today", CadixChipVariant::set},
      {ProcessingStatus::succeeded, "Done", CadixChipVariant::ok},
      {ProcessingStatus::approved, "Approved", CadixChipVariant::ok},
      {ProcessingStatus::rejected, "Rejected", CadixChipVariant::bad},
      {ProcessingStatus::cancelled, "Cancelled", CadixChipVariant::bad},
      {ProcessingStatus::errored, "Errored", CadixChipVariant::bad},
      {ProcessingStatus::archived, "Archived", CadixChipVariant::mute},
      {ProcessingStatus::itemExisted, "Not started", CadixChipVariant::mute},
      {ProcessingStatus::inPreProcessing, "Not started", CadixChipVariant::mute},
      {ProcessingStatus::indexing, "Not started", CadixChipVariant::mute},
      {ProcessingStatus::summarizing, "Not started", CadixChipVariant::mute},
      {ProcessingStatus::preprocessed, "Not started", CadixChipVariant::mute},
      {ProcessingStatus::expired, "Not started", CadixChipVariant::mute},
      {ProcessingStatus::published, "Not started", CadixChipVariant::mute},
  };
  // A status added to the enum makes the counts differ, so this fails until the table gets a row
  // for it.
  EXPECT_EQ(std::size(cases), ProcessingStatus::values().size()) << "every member has a row";
  for (const auto& c : cases) {
    EXPECT_EQ(statusLabel(c.status), c.label) << c.status.toJson();
    EXPECT_EQ(statusChipVariant(c.status), c.variant) << c.status.toJson();
  }
  // Walks the enum itself and not the table, so the ban on the warning variant also covers a
  // status that has no row above.
  for (const ProcessingStatus status : ProcessingStatus::values()) {
    EXPECT_NE(statusChipVariant(status), CadixChipVariant::warn) << status.toJson();
  }
}

TEST_F(FlowFunctionsTest, StartOfTodayIsLocalMidnightOfNowOrOfTheGivenMoment) {
  EXPECT_EQ(startOfToday(), DateTime::local(2026, 3, 5));
  // Local midnight on 5 March is 13 hours ahead of UTC, which gives 11:00 UTC on 4 March.
  EXPECT_EQ(startOfToday().toIso8601Utc(), "2026-03-04T11:00:00.000Z");
  EXPECT_EQ(startOfToday(DateTime::utc(2026, 11, 13, 23, 30)), DateTime::local(2026, 11, 14))
      << "a UTC moment on the next local day";
  // July is outside daylight saving, at 12 hours ahead. 23:59 local is 11:59 UTC, and a fixed 13
  // hours would wrongly carry it to 00:59 on 2 July.
  EXPECT_EQ(startOfToday(DateTime::local(2026, 7, 1, 23, 59)), DateTime::local(2026, 7, 1));
}

TEST_F(FlowFunctionsTest, ATaskIsOverdueOnlyWhenUnfinishedAndEndedBeforeToday) {
  // The limit is midnight at the start of 5 March, and the comparison is strict: an end exactly at
  // that midnight is not overdue, while 10:30 UTC on 4 March, 23:30 local, is. A missing status
  // counts as unfinished; a missing end can't be overdue.
  const DateTime today = startOfToday();
  const struct {
    const char* label;
    tessarel::LineItem task;
    bool overdue;
  } cases[] = {
      {"due yesterday, in progress", task(ProcessingStatus::inProgress, DateTime::local(2026, 3, 4, 17)), true},
      {"due yesterday, no status", task(std::nullopt, DateTime::local(2026, 3, 4, 17)), true},
      {"due yesterday, approved", task(ProcessingStatus::approved, DateTime::local(2026, 3, 4, 17)), false},
      {"due yesterday, done", task(ProcessingStatus::succeeded, DateTime::local(2026, 3, 4)), false},
      {"due yesterday, cancelled", task(ProcessingStatus::cancelled, DateTime::local(2026, 3, 4)), false},
      {"due yesterday, errored", task(ProcessingStatus::errored, DateTime::local(2026, 3, 4)), false},
      {"due yesterday, rejected", task(ProcessingStatus::rejected, DateTime::local(2026, 3, 4)), false},
      {"due yesterday, archived", task(ProcessingStatus::archived, DateTime::local(2026, 3, 4)), false},
      {"due today at midnight", task(ProcessingStatus::inProgress, DateTime::local(2026, 3, 5)), false},
      {"no end", task(ProcessingStatus::inProgress, std::nullopt), false},
      // 4 March 23:30 UTC is 5 March 12:30 in Auckland: today, not yesterday.
      {"23:30 UTC on the day before, today locally",
       task(ProcessingStatus::inProgress, DateTime::utc(2026, 3, 4, 23, 30)), false},
      {"10:30 UTC on the day before, yesterday locally",
       task(ProcessingStatus::inProgress, DateTime::utc(2026, 3, 4, 10, 30)), true},
  };
  for (const auto& c : cases) EXPECT_EQ(isTaskOverdue(c.task, today), c.overdue) << c.label;
}

TEST_F(FlowFunctionsTest, ATaskWithoutANameIsAnUntitledTask) {
  const struct {
    // Missing, empty and whitespace-only names all get the same placeholder, and a real name loses
    // its outer spaces.
    std::optional<std::string> name;
    const char* shown;
  } cases[] = {{"  Strip out  ", "Strip out"},
               {" \t\n", "Untitled task"},
               {"", "Untitled task"},
               {std::nullopt, "Untitled task"}};
  for (const auto& c : cases) {
    tessarel::LineItem item("t1");
    item.name = c.name;
    EXPECT_EQ(taskNameOrUntitled(item), c.shown) << c.name.value_or("(none)");
  }
}

TEST_F(FlowFunctionsTest, InitialsComeFromTheTrimmedNamesThenTheEmail) {
  const struct {
    const char* label;
    // Trimming comes before the first letter is taken, so " ann " gives A and not a space. Names
    // that are blank after trimming count as missing, and only then does the e-mail supply a
    // single letter.
    std::optional<std::string> first, last, email;
    const char* initials;
  } cases[] = {
      {"both names", "Ann", "Lee", std::nullopt, "AL"},
      {"first name alone", "Ann", std::nullopt, std::nullopt, "A"},
      {"last name alone", std::nullopt, "Lee", std::nullopt, "L"},
      {"names trimmed first", " ann ", "  lee", std::nullopt, "AL"},
      {"blank names, e-mail", "  ", " ", "zoe@example.com", "Z"},
      {"nothing", std::nullopt, std::nullopt, std::nullopt, "?"},
  };
  for (const auto& c : cases) {
    // The constructor takes the e-mail before the two names, unlike the order of the table's
    // columns.
    const tessarel::User user(std::string("u1"), c.email, c.first, c.last);
    EXPECT_EQ(userInitials(&user), c.initials) << c.label;
  }
  // A null user is valid input and reads the same as a user with no names and no e-mail.
  EXPECT_EQ(userInitials(nullptr), "?");
}

TEST_F(FlowFunctionsTest, DaysReadAsTwoDigitsAndTheEnglishMonthInLocalTime) {
  const struct {
    // Noon UTC on 31 December 2026 is 01:00 on 1 January 2027 in Auckland, so the day, the month
    // and the year must all come from local time.
    DateTime moment;
    const char* day;
    const char* dayYear;
  } cases[] = {
      {DateTime::local(2026, 3, 5, 9), "05 Mar", "05 Mar 2026"},
      {DateTime::local(2026, 11, 14), "14 Nov", "14 Nov 2026"},
      {DateTime::utc(2026, 11, 13, 23, 30), "14 Nov", "14 Nov 2026"},
      {DateTime::utc(2026, 12, 31, 12), "01 Jan", "01 Jan 2027"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatCadixDay(c.moment), c.day) << c.moment.toIso8601Utc();
    EXPECT_EQ(formatCadixDayYear(c.moment), c.dayYear) << c.moment.toIso8601Utc();
  }
}

}  // namespace
}  // namespace cadix::flow_functions_test
