/*
 * Checks how postponing an issue picks its new due date: the days are added to the due day or to
 * today, whichever is later, and the result is local midnight. A plan carries the JSON to write
 * together with the dates it contains. The fixture switches the process to Auckland time and puts
 * the former zone back afterwards.
 */
#include "hub/utils/issue_postpone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace cadix::issue_postpone_test {
namespace {

using tessarel::DateTime;

// New Zealand leaves daylight saving on 5 April 2026 (that day is 25 hours long): UTC+13 before, UTC+12 after.
class IssuePostponeTest : public testing::Test {
 protected:
  // The old value is copied, since setenv may invalidate the pointer from getenv. tzset makes the
  // C library take up the new zone.
  IssuePostponeTest() {
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
    setenv("TZ", "Pacific/Auckland", 1);
    tzset();
  }
  // An empty saved_ means that TZ was not set at all, so it is removed rather than set to an empty
  // string.
  ~IssuePostponeTest() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(IssuePostponeTest, DaysAreCalendarDaysFromTheDueDayOrFromTodayWhenOverdue) {
  const DateTime now = DateTime::local(2026, 4, 3, 10);
  // Due 6 April plus 7 days is 13 April 00:00, which at UTC+12 is 12 April 12:00Z. The due time
  // given as 10:00 UTC is 23:00 in Auckland, still 3 April, so 14 days lead to 17 April.
  struct Case {
    const char* label;
    std::optional<DateTime> due;
    int days;
    const char* timeEnd;
  } cases[] = {
      {"no due date, +3 days across the change: 6 April, not 5 April 23:00", std::nullopt, 3,
       "2026-04-05T12:00:00.000Z"},
      {"due in three days, +1 week: ten days from today", DateTime::local(2026, 4, 6, 15), 7,
       "2026-04-12T12:00:00.000Z"},
      {"due last week, +1 day: tomorrow's midnight", DateTime::local(2026, 3, 27, 9), 1, "2026-04-03T11:00:00.000Z"},
      {"due earlier today counts as today", DateTime::local(2026, 4, 3, 8), 1, "2026-04-03T11:00:00.000Z"},
      {"due late today given in UTC, +2 weeks", DateTime::utc(2026, 4, 3, 10), 14, "2026-04-16T12:00:00.000Z"},
  };
  for (const Case& c : cases) {
    const PostponePlan plan = planPostpone(c.due, std::nullopt, now, c.days);
    EXPECT_EQ(plan.set.dump(), std::string(R"({"timeEnd":")") + c.timeEnd + R"("})") << c.label;
    EXPECT_EQ(plan.due.toIso8601Utc(), c.timeEnd) << c.label;
    EXPECT_FALSE(plan.start) << c.label;
  }
}

TEST_F(IssuePostponeTest, AStartAfterTheNewDueDateMovesToItInTheSameWrite) {
  const DateTime now = DateTime::local(2026, 4, 3, 10);
  const PostponePlan moved = planPostpone(DateTime::local(2026, 4, 5), DateTime::local(2026, 4, 20, 9), now, 1);
  EXPECT_EQ(moved.set.dump(), R"({"timeEnd":"2026-04-05T12:00:00.000Z","timeStart":"2026-04-05T12:00:00.000Z"})");
  ASSERT_TRUE(moved.start);
  EXPECT_EQ(*moved.start, moved.due);

  // The new due date is 6 April 00:00 and the start is 17:00 that day. By the clock the start is
  // later, but the comparison is by day, so it stays.
  const PostponePlan kept = planPostpone(DateTime::local(2026, 4, 5), DateTime::local(2026, 4, 6, 17), now, 1);
  EXPECT_FALSE(kept.start) << "a start on the new due day stays";
  EXPECT_FALSE(kept.set.contains("timeStart"));
}

TEST(IssuePostponeChoices, TheMenuOffersOneThreeSevenAndFourteenDays) {
  ASSERT_EQ(kPostponeChoices.size(), 4u);
  EXPECT_EQ(kPostponeChoices[0].label, "+1 day");
  EXPECT_EQ(kPostponeChoices[1].days, 3);
  EXPECT_EQ(kPostponeChoices[2].label, "+1 week");
  EXPECT_EQ(kPostponeChoices[3].days, 14);
}

}  // namespace
}  // namespace cadix::issue_postpone_test
