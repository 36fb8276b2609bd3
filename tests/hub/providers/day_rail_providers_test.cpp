/*
 * Checks how dated tasks are placed on calendar days, marked overdue, sorted, and gathered into
 * rails for one project, for the portfolio and for the team's current day. The first tests call
 * the plain functions on tasks built from JSON. The later ones read the providers, which fetch the
 * project list and then the projects' issues from the fake backend. Time zone and clock are set by
 * the fixture, because the same instant can belong to different dates in UTC and in Auckland.
 */
#include "hub/providers/day_rail_providers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/team_todays_notifier.h"
#include "platform/async/clock.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::day_rail_providers_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// Local midnight plus `hour` on the Auckland date `day` of March 2026, as the wire's UTC text.
std::string march(int day, int hour = 9) { return tessarel::DateTime::local(2026, 3, day, hour).toIso8601Utc(); }

// A missing date is left out of the JSON rather than sent as null. The default assignee is the one
// whose tasks the "mine" scope returns, so a test passes another id to make a task that belongs to
// someone else.
Json task(const std::string& id, const std::string& status, std::optional<std::string> start,
          std::optional<std::string> end, const std::string& assignee = "user-a") {
  Json item = {{"id", id}, {"name", id}, {"status", status}, {"assignedUser", Json::array({{{"id", assignee}}})}};
  if (start) item["timeStart"] = *start;
  if (end) item["timeEnd"] = *end;
  return item;
}

tessarel::LineItem lineItem(const Json& json) { return tessarel::LineItem::fromJson(json); }

// Auckland on Thursday 5 March 2026 at ten in the morning; projects prj-1 and prj-2.
class DayRailProvidersTest : public tessarel::test::SignedInBackendTest {
 protected:
  DayRailProvidersTest() {
    setenv("TZ", "Pacific/Auckland", 1);
    // The order of this list matters: rows with equal times stay in project order when several
    // projects are merged.
    answer("/go-api/pm/projects",
           Json::array({{{"id", "prj-1"}, {"slug", "HL"}, {"updatedAt", "2026-03-02T00:00:00Z"}},
                        {{"id", "prj-2"}, {"slug", "QW"}, {"updatedAt", "2026-03-01T00:00:00Z"}}}));
  }

  // The body is captured by value, so the answer outlives the caller's JSON. Calling it again for
  // the same path replaces the earlier answer, as the test with many projects does for the project
  // list.
  void answer(const std::string& path, Json body, unsigned status = 200) {
    backend_.on("GET", path,
                [body, status](const FakeRequest&) { return FakeResponse{.status = status, .body = body.dump()}; });
  }
  template <class P>
  std::vector<std::string> idsOf(const P& provider) {
    // Each row becomes "slug:task id", so one comparison checks the order, the task and the
    // project it is attached to.
    std::vector<std::string> ids;
    for (const DayRailTask& row : tessarel::test::runUntilComplete(container_.future(provider))) {
      ids.push_back(row.project->slug.value_or("") + ":" + row.task->id.value_or(""));
    }
    return ids;
  }

  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 3, 5, 10).microsecondsSinceEpoch() / 1000};
  // Declared after the clock it refers to, so it is also destroyed before it.
  tessarel::platform::ScopedClock onToday_{today_};
};

TEST_F(DayRailProvidersTest, ATaskFallsOnTheDaysItsLocalDatesCover) {
  const tessarel::CivilDate fourth = tessarel::civilDate(2026, 3, 4);
  const tessarel::CivilDate fifth = tessarel::civilDate(2026, 3, 5);
  const tessarel::CivilDate sixth = tessarel::civilDate(2026, 3, 6);
  // A single date covers its own day, and two dates cover the whole span between them in either
  // order. The midnight case matters because midnight on the 6th in Auckland is 11:00 UTC on the
  // 5th: going by the UTC date would put it a day early.
  const struct {
    const char* label;
    Json task;
    bool onFourth, onFifth, onSixth;
  } cases[] = {
      {"start only", task("t", "BACKLOG", march(5), std::nullopt), false, true, false},
      {"end only", task("t", "BACKLOG", std::nullopt, march(6)), false, false, true},
      {"start and end", task("t", "BACKLOG", march(4), march(5)), true, true, false},
      {"end before start covers both ends", task("t", "BACKLOG", march(6), march(4)), true, true, true},
      {"local midnight is that local day", task("t", "BACKLOG", march(6, 0), std::nullopt), false, false, true},
      {"cancelled never", task("t", "CANCELLED", march(4), march(6)), false, false, false},
      {"undated never", task("t", "BACKLOG", std::nullopt, std::nullopt), false, false, false},
  };
  for (const auto& c : cases) {
    const tessarel::LineItem item = lineItem(c.task);
    EXPECT_EQ(taskFallsOnDay(item, fourth), c.onFourth) << c.label;
    EXPECT_EQ(taskFallsOnDay(item, fifth), c.onFifth) << c.label;
    EXPECT_EQ(taskFallsOnDay(item, sixth), c.onSixth) << c.label;
  }
}

TEST_F(DayRailProvidersTest, TheColumnsHoldTheRowsThatFallOnEachDayAcrossTheEndOfDaylightSaving) {
  // Auckland leaves daylight saving at 3 am on Sunday 5 April 2026.
  const auto at = [](int day, int hour, int minute = 0) {
    // The offset is worked out separately for each instant: midnight on the 5th is 11:00 UTC on
    // the 4th, but midnight on the 6th is 12:00 UTC on the 5th.
    return tessarel::DateTime::local(2026, 4, day, hour, minute).toIso8601Utc();
  };
  // The expected columns refer to these tasks by position, 0 for "sat-late" up to 6 for "undated",
  // so inserting or moving one means renumbering them.
  const std::vector<Json> tasks{
      task("sat-late", "BACKLOG", at(4, 23, 59), std::nullopt), task("sun-midnight", "BACKLOG", std::nullopt, at(5, 0)),
      task("sun-late", "BACKLOG", at(5, 23, 59), std::nullopt), task("mon-midnight", "BACKLOG", at(6, 0), std::nullopt),
      task("sat-to-mon", "BACKLOG", at(6, 9), at(4, 9)),        task("cancelled", "CANCELLED", at(5, 9), std::nullopt),
      task("undated", "BACKLOG", std::nullopt, std::nullopt),
  };
  std::vector<DayRailTask> rows;
  for (const Json& json : tasks) {
    rows.push_back(DayRailTask{std::make_shared<tessarel::LineItem>(lineItem(json)),
                               std::make_shared<tessarel::Assessment>(tessarel::Assessment::fromJson({{"id", "p"}}))});
  }
  const tessarel::CivilDate first = tessarel::civilDate(2026, 4, 4);
  const auto columns = dayRailColumns(rows, first, 3);
  ASSERT_EQ(columns.size(), 3u);
  // Sunday lasts 25 hours here. Stepping 24 hours from its midnight would end the day at 23:00 and
  // push "sun-late" at 23:59 into Monday. Index 4 spans the weekend with its dates reversed and
  // appears in each column, while 5 and 6, cancelled and undated, appear in none.
  const std::vector<std::vector<std::size_t>> expected{{0, 4}, {1, 2, 4}, {3, 4}};
  EXPECT_EQ(columns, expected);
  // Asks `taskFallsOnDay` about each row and day as well, so the columns and the single-task check
  // cannot drift apart unnoticed.
  for (int day = 0; day < 3; ++day) {
    for (std::size_t index = 0; index < rows.size(); ++index) {
      const bool listed = std::ranges::count(columns[day], index) > 0;
      EXPECT_EQ(listed, taskFallsOnDay(*rows[index].task, tessarel::addDays(first, day)))
          << tasks[index]["id"] << " on day " << day;
    }
  }
}

TEST_F(DayRailProvidersTest, OnlyOpenTasksDatedBeforeTodayAreOverdue) {
  const tessarel::CivilDate today = tessarel::civilDate(2026, 3, 5);
  // The end date decides when there is one, otherwise the start does, and whole days are compared.
  // A task that ended at midnight today is therefore not overdue, while one that ended at 23:00
  // yesterday is. The four finished statuses show that a closed task is not overdue whatever its
  // date.
  const struct {
    const char* label;
    Json task;
    bool overdue;
  } cases[] = {
      {"ending today", task("t", "IN_PROGRESS", std::nullopt, march(5, 0)), false},
      {"ending yesterday", task("t", "IN_PROGRESS", std::nullopt, march(4, 23)), true},
      {"starting yesterday without an end", task("t", "BACKLOG", march(4), std::nullopt), true},
      {"ending yesterday, succeeded", task("t", "SUCCEEDED", std::nullopt, march(4)), false},
      {"ending yesterday, expired", task("t", "EXPIRED", std::nullopt, march(4)), false},
      {"ending yesterday, published", task("t", "PUBLISHED", std::nullopt, march(4)), false},
      {"ending yesterday, errored", task("t", "ERRORED", std::nullopt, march(4)), false},
      {"undated", task("t", "BACKLOG", std::nullopt, std::nullopt), false},
  };
  for (const auto& c : cases) {
    const DayRailTask row{std::make_shared<tessarel::LineItem>(lineItem(c.task)),
                          std::make_shared<tessarel::Assessment>(tessarel::Assessment::fromJson({{"id", "prj-1"}}))};
    EXPECT_EQ(row.isOverdue(today), c.overdue) << c.label;
  }
  // A missing status counts as open, so a task without one can still become overdue.
  EXPECT_FALSE(taskIsClosed(std::nullopt));
  EXPECT_FALSE(taskIsClosed(tessarel::ProcessingStatus::todayActive));
  EXPECT_TRUE(taskIsClosed(tessarel::ProcessingStatus::rejected));
}

TEST_F(DayRailProvidersTest, AProjectsRailIsItsDatedOpenTasksOfTheScopeByTimeUndatedNeverListed) {
  answer("/go-api/pm/projects/prj-1/issues",
         Json::array(
             {task("late", "BACKLOG", std::nullopt, march(6)), task("undated", "BACKLOG", std::nullopt, std::nullopt),
              task("priya", "BACKLOG", march(4), std::nullopt, "user-priya"),
              task("cancelled", "CANCELLED", march(4), march(5)), task("early", "BACKLOG", march(3), march(4))}));
  // "priya" belongs to another user, "cancelled" is not open and "undated" has no day, which
  // leaves two rows.
  EXPECT_EQ(idsOf(projectDayRailTasksProvider(DayRailKey{"prj-1", DayRailScope::mine})),
            (std::vector<std::string>{"HL:early", "HL:late"}));
  // Rows sort by their end, or by their start when they have no end. "early" ends on the 4th at
  // nine, the same moment "priya" starts, so the two tie and keep the order of the reply. Sorting
  // by start would put "early" first, as it starts on the 3rd.
  EXPECT_EQ(idsOf(projectDayRailTasksProvider(DayRailKey{"prj-1", DayRailScope::team})),
            (std::vector<std::string>{"HL:priya", "HL:early", "HL:late"}));
  EXPECT_TRUE(idsOf(projectDayRailTasksProvider(DayRailKey{"prj-9", DayRailScope::team})).empty())
      << "a project missing from the list";
}

TEST_F(DayRailProvidersTest, UntimedRowsSortAfterTimedOnesAndKeepTheirOrder) {
  const auto row = [](const char* id, std::optional<std::string> end) {
    return DayRailTask{std::make_shared<tessarel::LineItem>(lineItem(task(id, "BACKLOG", std::nullopt, end))),
                       std::make_shared<tessarel::Assessment>(tessarel::Assessment::fromJson({{"id", "p"}}))};
  };
  // The untimed rows "a" and "c" are mixed in between timed ones, so the sort has to move them to
  // the back and still keep "a" before "c".
  std::vector<DayRailTask> rows{row("a", std::nullopt), row("b", march(6)), row("c", std::nullopt), row("d", march(5))};
  sortDayRail(rows);
  std::vector<std::string> ids;
  for (const DayRailTask& sorted : rows) ids.push_back(sorted.task->id.value_or(""));
  EXPECT_EQ(ids, (std::vector<std::string>{"d", "b", "a", "c"}));
}

TEST_F(DayRailProvidersTest, ThePortfolioRailMergesEveryProjectsRowsBeforeTheSort) {
  // The first project holds the latest task. Joining the projects' rails one after another would
  // put "HL:one-late" first, so the expected order needs a sort over the merged rows.
  answer("/go-api/pm/projects/prj-1/issues", Json::array({task("one-late", "BACKLOG", std::nullopt, march(6))}));
  answer("/go-api/pm/projects/prj-2/issues",
         Json::array({task("two-early", "BACKLOG", march(4), std::nullopt),
                      task("two-priya", "BACKLOG", march(5), std::nullopt, "u-p")}));
  EXPECT_EQ(idsOf(portfolioDayRailTasksProvider(DayRailScope::mine)),
            (std::vector<std::string>{"QW:two-early", "HL:one-late"}));
  EXPECT_EQ(idsOf(portfolioDayRailTasksProvider(DayRailScope::team)),
            (std::vector<std::string>{"QW:two-early", "QW:two-priya", "HL:one-late"}));
}

TEST_F(DayRailProvidersTest, ATaskTheListsNameTwiceIsOneRow) {
  // The portfolio rail reads this project too and fails if one of its lists fails, so an empty
  // list has to be served here.
  answer("/go-api/pm/projects/prj-2/issues", Json::array());
  answer("/go-api/pm/projects/prj-1/issues", Json::array({task("frame", "BACKLOG", march(4), std::nullopt),
                                                          task("frame", "BACKLOG", march(4), std::nullopt),
                                                          task("roof", "BACKLOG", march(5), std::nullopt)}));
  EXPECT_EQ(idsOf(projectDayRailTasksProvider(DayRailKey{"prj-1", DayRailScope::team})),
            (std::vector<std::string>{"HL:frame", "HL:roof"}));
  EXPECT_EQ(idsOf(portfolioDayRailTasksProvider(DayRailScope::team)),
            (std::vector<std::string>{"HL:frame", "HL:roof"}));
}

TEST_F(DayRailProvidersTest, ThePortfolioRailFailsWhenOneProjectsTaskListFails) {
  answer("/go-api/pm/projects/prj-1/issues", Json::array({task("one-late", "BACKLOG", std::nullopt, march(6))}));
  answer("/go-api/pm/projects/prj-2/issues", Json{{"message", "gone"}}, 404);
  // The error of the one project becomes the error of the whole rail, instead of a shorter list
  // that would look complete. Team today, tested further down, skips such a project.
  EXPECT_EQ(tessarel::test::failureOf<tessarel::ApiError>(
                container_.future(portfolioDayRailTasksProvider(DayRailScope::team)))
                .code(),
            "HTTP_404");
  EXPECT_EQ(idsOf(projectDayRailTasksProvider(DayRailKey{"prj-1", DayRailScope::team})),
            std::vector<std::string>{"HL:one-late"})
      << "the other project's own rail still loads";
}

TEST_F(DayRailProvidersTest, SignedOutTheMineRailsAndTeamTodayAreEmpty) {
  answer("/go-api/pm/projects/prj-1/issues", Json::array({task("mine", "BACKLOG", march(5), std::nullopt)}));
  container_.notifier(tessarel::test::fakeAuthControllerProvider).signOut();
  // Lets the work that signing out has queued finish before the providers are read, so they see
  // the signed-out state.
  tessarel::test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  // The backend would still serve a matching task, so the empty rails come from there being no
  // signed-in user, not from missing data.
  EXPECT_TRUE(idsOf(projectDayRailTasksProvider(DayRailKey{"prj-1", DayRailScope::mine})).empty());
  EXPECT_TRUE(idsOf(teamTodaysTasksProvider).empty());
}

TEST_F(DayRailProvidersTest, TeamTodayIsTodaysOpenTasksOfEveryProjectSkippingAFailingOneWithAWarning) {
  // Has to come before the providers are read, because the warning is looked up in the buffered
  // log messages afterwards.
  tessarel::test::useTelemetryInThisTest();
  answer("/go-api/pm/projects/prj-1/issues", Json{{"message", "store down"}}, 500);
  answer("/go-api/pm/projects/prj-2/issues", Json::array({task("done", "SUCCEEDED", march(5), std::nullopt),
                                                          task("priya", "BACKLOG", march(4), march(6), "u-p"),
                                                          task("tomorrow", "BACKLOG", march(6), std::nullopt),
                                                          task("now", "IN_PROGRESS", std::nullopt, march(5, 8)),
                                                          task("cancelled", "CANCELLED", march(5), std::nullopt)}));
  // "now" ended at eight today and still counts, since the day matters and not the hour. "priya"
  // spans the 4th to the 6th and sorts by its end, so it comes second. The other three are closed,
  // start tomorrow or are cancelled.
  EXPECT_EQ(idsOf(teamTodaysTasksProvider), (std::vector<std::string>{"QW:now", "QW:priya"}));
  std::vector<std::string> warnings;
  // Picks out the messages with this prefix, so other log lines do not disturb the count of one
  // warning for the one failing project.
  for (const std::string& message : tessarel::test::bufferedLogMessages()) {
    if (message.starts_with("Day-rail fetch failed")) warnings.push_back(message);
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("Day-rail fetch failed for project prj-1: ")) << warnings[0];
}

TEST_F(DayRailProvidersTest, TeamTodayKeepsProjectOrderWithManyProjectsInFlight) {
  Json projects = Json::array();
  // Each project answers with a task of the same id and time. All 14 must remain, so equal task
  // ids in different projects are not duplicates, and with equal times nothing but the project
  // order is left to arrange the rows.
  for (int n = 0; n < 14; ++n) {
    const std::string id = "p/" + std::to_string(n);
    projects.push_back({{"id", id}, {"slug", std::to_string(n)}});
    // The handler is registered under the decoded path, slash included. The encoded form is
    // checked at the end through `rawPath`.
    backend_.on("GET", "/go-api/pm/projects/p/" + std::to_string(n) + "/issues", [](const FakeRequest&) {
      return FakeResponse{.status = 200,
                          .body = Json::array({task("t", "BACKLOG", std::nullopt, march(5, 7)),
                                               task("undated", "BACKLOG", std::nullopt, std::nullopt)})
                                      .dump()};
    });
  }
  answer("/go-api/pm/projects", projects);
  std::vector<std::string> expected;
  for (int n = 0; n < 14; ++n) expected.push_back(std::to_string(n) + ":t");
  EXPECT_EQ(idsOf(teamTodaysTasksProvider), expected) << "equal times keep project order";
  std::vector<std::string> raw;
  // Leaves out the request for the project list, so that what remains is one issues request for
  // each project.
  for (const FakeRequest& request : backend_.requests())
    if (request.path != "/go-api/pm/projects") raw.push_back(request.rawPath);
  ASSERT_EQ(raw.size(), 14u);
  EXPECT_EQ(raw[0], "/go-api/pm/projects/p%2F0/issues") << "the id is one encoded segment";
}

}  // namespace
}  // namespace cadix::day_rail_providers_test
