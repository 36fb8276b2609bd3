/*
 * Checks how the task lists, the schedule projection and the calendar date helper turn backend
 * replies into values. The fixture answers the project list with two projects, each case adds the
 * issue or schedule replies, and a provider is then read through the container until its future
 * settles. The expected ids show order and filtering, and the recorded requests show which
 * projects were asked.
 */
#include "hub/providers/cadix_task_providers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::cadix_task_providers_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// Builds an issue as the server sends it. An absent date leaves its key out instead of sending
// null, and the default assignee is user-a, the signed-in user, so a case names assignees only to
// make an issue shared or someone else's.
Json issue(const std::string& id, const std::string& status, std::optional<std::string> start = std::nullopt,
           std::optional<std::string> end = std::nullopt, Json assignees = Json::array({{{"id", "user-a"}}})) {
  Json item = {{"id", id}, {"status", status}, {"assignedUser", std::move(assignees)}};
  if (start) item["timeStart"] = *start;
  if (end) item["timeEnd"] = *end;
  return item;
}

// Brisbane (UTC+10, no daylight saving).
class CadixTaskProvidersTest : public tessarel::test::SignedInBackendTest {
 protected:
  CadixTaskProvidersTest() {
    setenv("TZ", "<+10>-10", 1);
    // The second id holds a slash so that the cases can see it travel as p%2F2; sent bare, it
    // would split into two path segments.
    answer("/go-api/pm/projects", Json::array({{{"id", "p1"}, {"updatedAt", "2025-03-02T00:00:00Z"}},
                                               {{"id", "p/2"}, {"updatedAt", "2025-03-01T00:00:00Z"}}}));
  }

  void answer(const std::string& path, Json body, unsigned status = 200) {
    backend_.on("GET", path,
                [body, status](const FakeRequest&) { return FakeResponse{.status = status, .body = body.dump()}; });
  }
  // The ISO text of a UTC moment on today's local calendar date plus `days`.
  [[nodiscard]] std::string day(int days, int hour = 0, int minute = 0) const {
    // Takes year, month and day from the local calendar, then builds UTC midnight of that same
    // date, so the text names today's date although the moment is 10:00 in Brisbane. On the 31st,
    // day(1) asks for day 32, so this leans on DateTime::utc carrying over into the next month.
    const auto today =
        tessarel::localDateTimeFields(tessarel::DateTime::fromMicrosecondsSinceEpoch(clock_.wallMillis() * 1000, true));
    return tessarel::DateTime::utc(today->year, today->month, today->day + days, hour, minute).toIso8601Utc();
  }

  template <class P>
  std::vector<std::string> idsOf(const P& provider) {
    std::vector<std::string> ids;
    for (const MyTask& task : tessarel::test::runUntilComplete(container_.future(provider))) {
      ids.push_back(task.issue->id.value_or(""));
    }
    return ids;
  }
  std::vector<std::string> issueRequests() const {
    std::vector<std::string> paths;
    for (const FakeRequest& request : backend_.requests()) {
      // The raw path is kept because it shows the percent-encoding of the project id.
      if (request.path != "/go-api/pm/projects") paths.push_back(request.rawPath);
    }
    return paths;
  }
};

TEST_F(CadixTaskProvidersTest, MyTasksAreTheUsersIssuesOfEveryProjectInTurnByDueDateUndatedLast) {
  answer("/go-api/pm/projects/p1/issues",
         Json::array({issue("june12", "IN_PROGRESS", std::nullopt, "2025-06-12T00:00:00Z"), issue("undated", "BACKLOG"),
                      issue("someone-else", "IN_PROGRESS", std::nullopt, std::nullopt, Json::array({{{"id", "u2"}}})),
                      issue("shared", "QUEUED", std::nullopt, std::nullopt,
                            Json::array({{{"id", "u2"}}, {{"id", "user-a"}}}))}));
  answer(
      "/go-api/pm/projects/p%2F2/issues",
      Json::array({issue("june3", "NOT_STARTED", std::nullopt, "2025-06-03T00:00:00Z"), issue("undated", "BACKLOG")}));
  // The sort runs across projects: june3 of the second project comes before june12 of the first.
  // Undated issues follow in project order, then list order, and an id found in two projects stays
  // twice. "shared" is kept because user-a is one of its two assignees.
  EXPECT_EQ(idsOf(myTasksProvider), (std::vector<std::string>{"june3", "june12", "undated", "shared", "undated"}));
  EXPECT_EQ(issueRequests(),
            (std::vector<std::string>{"/go-api/pm/projects/p1/issues", "/go-api/pm/projects/p%2F2/issues"}));
}

TEST_F(CadixTaskProvidersTest, TodaysTasksAreTheActiveOnesThenTheInProgressOnesSpanningTodayEachOnce) {
  const Json p1 = Json::array({
      issue("span-in", "IN_PROGRESS", day(-1), day(1)),
      issue("active", "TODAY_ACTIVE"),
      issue("until-yesterday", "IN_PROGRESS", day(-3), day(-1)),
      issue("no-start", "IN_PROGRESS", std::nullopt, day(1)),
      // Tomorrow morning in Brisbane, but today as the issue carries it.
      issue("utc-evening", "IN_PROGRESS", day(0, 23, 30), day(0, 23, 45)),
      issue("tomorrow", "IN_PROGRESS", day(1), day(2)),
      issue("queued", "QUEUED", day(-1), day(1)),
  });
  answer("/go-api/pm/projects/p1/issues", p1);
  answer("/go-api/pm/projects/p%2F2/issues", Json::array({issue("active", "TODAY_ACTIVE")}));
  // "active" of the second project repeats an id already taken and is dropped. "utc-evening" ends
  // today at 23:45, before "span-in" ends tomorrow at 00:00, hence their order. "no-start" cannot
  // span today without a start, and "queued" spans it with the wrong status.
  EXPECT_EQ(idsOf(todaysTasksProvider), (std::vector<std::string>{"active", "utc-evening", "span-in"}));
  EXPECT_EQ(issueRequests().size(), 4u);
}

TEST_F(CadixTaskProvidersTest, OneProjectsFailureFailsBothListsAndSignedOutTheyAreEmpty) {
  answer("/go-api/pm/projects/p1/issues", Json::array({issue("a", "TODAY_ACTIVE")}));
  answer("/go-api/pm/projects/p%2F2/issues", Json{{"message", "gone"}}, 404);
  EXPECT_EQ(tessarel::test::failureOf<tessarel::ApiError>(container_.future(myTasksProvider)).code(), "HTTP_404");
  EXPECT_EQ(tessarel::test::failureOf<tessarel::ApiError>(container_.future(todaysTasksProvider)).code(), "HTTP_404");

  container_.notifier(tessarel::test::fakeAuthControllerProvider).signOut();
  tessarel::test::pumpEvents();
  // Forgets what was sent up to and during the sign-out, so the last check counts only what the
  // signed-out reads send.
  backend_.clearRequests();
  EXPECT_EQ(idsOf(myTasksProvider), std::vector<std::string>{});
  EXPECT_EQ(idsOf(todaysTasksProvider), std::vector<std::string>{});
  EXPECT_TRUE(issueRequests().empty());
}

TEST_F(CadixTaskProvidersTest, TheScheduleIsReadPerProjectAndAReplyThatIsNoObjectFails) {
  answer("/go-api/pm/projects/p%2F2/schedule",
         Json{{"activities", Json::array({{{"id", "a1"}, {"baselineStart", "2025-03-03T00:00:00Z"}},
                                          {{"id", "a2"}},
                                          {{"id", "a3"}, {"baselineStart", "2025-03-04T00:00:00Z"}},
                                          {{"id", "a4"}},
                                          {{"id", "a5"}}})}});
  const CadixScheduleProjection projection =
      tessarel::test::runUntilComplete(container_.future(cadixScheduleProjectionProvider("p/2")));
  // Only a1 and a3 carry a baselineStart, hence 2 of 5. The reply names no working days, which
  // reads as an empty list and not as a failure.
  EXPECT_EQ(projection.baselineCount(), 2u);
  EXPECT_EQ(projection.activities.size(), 5u);
  EXPECT_TRUE(projection.workingDays.empty());

  for (const char* body : {"", "[]", "3"}) {
    backend_.on("GET", "/go-api/pm/projects/p1/schedule",
                [body](const FakeRequest&) { return FakeResponse{.status = 200, .body = body}; });
    // Drops the result held for the previous body, so that this one is fetched.
    container_.invalidate(cadixScheduleProjectionProvider("p1"));
    EXPECT_EQ(tessarel::test::failureMessageOf<tessarel::FormatError>(
                  container_.future(cadixScheduleProjectionProvider("p1"))),
              "Schedule projection returned no data")
        << body;
  }
}

TEST(CalendarDateAsReadTest, AUtcMomentKeepsItsUtcDateAndALocalOneItsLocalDate) {
  setenv("TZ", "<-05>5", 1);
  EXPECT_EQ(calendarDateAsRead(tessarel::DateTime::parse("2025-03-04T23:30:00Z")), 20250304);
  // At UTC-5 this moment is 19:30 on 3 March, yet the result is 4 March: a UTC moment is not
  // shifted to local time. The date is packed as year * 10000 + month * 100 + day.
  EXPECT_EQ(calendarDateAsRead(tessarel::DateTime::parse("2025-03-04T00:30:00Z")), 20250304);
  EXPECT_EQ(calendarDateAsRead(tessarel::DateTime::parse("2025-03-04T00:30:00")), 20250304);
  // One second before the epoch the count of seconds is negative; a day number truncated toward
  // zero would give 1 January 1970.
  EXPECT_EQ(calendarDateAsRead(tessarel::DateTime::parse("1969-12-31T23:59:59Z")), 19691231);
  EXPECT_EQ(calendarDateAsRead(tessarel::DateTime::parse("2024-02-29T12:00:00Z")), 20240229);
}

}  // namespace
}  // namespace cadix::cadix_task_providers_test
