/*
 * Checks how line items become a timeline grouped by local day, and how its captions, date texts,
 * names and colours are chosen. Each item is anchored to its start, or to its end when it has no
 * start, then ordered by that anchor and marked if it opens a new day. The captions compare
 * calendar dates, not elapsed hours. The moments are written in UTC and read in Auckland time, so
 * the zone set by the fixture decides which day they fall on.
 */
#include "hub/utils/flow_timeline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_semantic_colors.h"

namespace cadix::flow_timeline_test {
namespace {

using tessarel::civilDate;
using tessarel::DateTime;

// Only the presence of a parent matters here, so a child gets a throwaway one that is not in the
// list under test.
std::shared_ptr<tessarel::LineItem> dated(const std::string& id, std::optional<DateTime> start,
                                          std::optional<DateTime> end, bool child = false) {
  auto made = std::make_shared<tessarel::LineItem>(id);
  made->timeStart = start;
  made->timeEnd = end;
  if (child) made->parentLineItem = std::make_shared<tessarel::LineItem>("parent");
  return made;
}

class FlowTimelineTest : public ::testing::Test {
 protected:
  // The zone is set for the whole process and is not restored afterwards.
  FlowTimelineTest() { setenv("TZ", "Pacific/Auckland", 1); }
};

TEST_F(FlowTimelineTest, EntriesKeepDatedIssuesByStartElseEndAndMarkEachDaysFirst) {
  // Noon in Auckland is 00:00 UTC (standard time, +12).
  const DateTime mar3 = DateTime::utc(2026, 3, 2, 23);
  // With Auckland at +13 in early March, the three moments are noon and 15:00 on the 3rd and noon
  // on the 5th.
  const DateTime mar3Later = DateTime::utc(2026, 3, 3, 2);
  const DateTime mar5 = DateTime::utc(2026, 3, 4, 23);
  const std::vector<std::shared_ptr<tessarel::LineItem>> issues = {
      dated("undated", std::nullopt, std::nullopt), dated("end only, mar 5", std::nullopt, mar5),
      dated("start mar 3 later", mar3Later, mar5),  dated("sub-task mar 3", mar3, std::nullopt, true),
      dated("start mar 3", mar3, std::nullopt),
  };
  // Flattens each entry to its id, a star if it opens a day, and the date, so one comparison
  // covers order, grouping and day.
  const auto texts = [](const std::vector<TimelineEntry>& entries) {
    std::vector<std::string> out;
    for (const TimelineEntry& e : entries) {
      out.push_back(e.issue->id.value_or("") + (e.isFirstOfDay ? " *" : "") + " " + formatGroupSecondary(e.day));
    }
    return out;
  };
  // True keeps only items without a parent. The undated item drops out, and the item with both
  // dates is placed by its start on the 3rd, not its end on the 5th.
  EXPECT_EQ(texts(buildTimelineEntries(issues, true)),
            (std::vector<std::string>{"start mar 3 * Mar 3, 2026", "start mar 3 later Mar 3, 2026",
                                      "end only, mar 5 * Mar 5, 2026"}));
  // The sub-task and the item starting on the 3rd share one anchor, so the sort must be stable.
  // The star also moves to the sub-task, which shows that days are marked after filtering and
  // sorting.
  EXPECT_EQ(texts(buildTimelineEntries(issues, false)),
            (std::vector<std::string>{"sub-task mar 3 * Mar 3, 2026", "start mar 3 Mar 3, 2026",
                                      "start mar 3 later Mar 3, 2026", "end only, mar 5 * Mar 5, 2026"}))
      << "a container's subtree shows every level; one anchor keeps the order received";
  EXPECT_TRUE(buildTimelineEntries({dated("undated", std::nullopt, std::nullopt)}, false).empty());
}

// From midnight on the 27th to midnight on the 28th only 23 hours pass, so dividing hours by 24
// would call the 28th today. Only the days next to today have names of their own; others show the
// weekday, even a full week ahead, where it equals today's.
TEST_F(FlowTimelineTest, GroupCaptionsCountCalendarDaysEvenWhereTheClocksGoForward) {
  // Daylight time starts in Auckland on 27 September 2026: that day is 23 hours long.
  const struct {
    tessarel::CivilDate day;
    tessarel::CivilDate today;
    const char* caption;
    TimelineDayTone tone;
  } cases[] = {
      {civilDate(2026, 9, 27), civilDate(2026, 9, 27), "Today", TimelineDayTone::today},
      {civilDate(2026, 9, 28), civilDate(2026, 9, 27), "Tomorrow", TimelineDayTone::future},
      {civilDate(2026, 9, 27), civilDate(2026, 9, 26), "Tomorrow", TimelineDayTone::future},
      {civilDate(2026, 9, 26), civilDate(2026, 9, 27), "Yesterday", TimelineDayTone::past},
      {civilDate(2026, 9, 29), civilDate(2026, 9, 27), "Tuesday", TimelineDayTone::future},
      {civilDate(2026, 9, 21), civilDate(2026, 9, 27), "Monday", TimelineDayTone::past},
      {civilDate(2026, 10, 4), civilDate(2026, 9, 27), "Sunday", TimelineDayTone::future},
      {civilDate(2026, 10, 3), civilDate(2026, 9, 27), "Saturday", TimelineDayTone::future},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(formatGroupSecondary(c.day) + " seen on " + formatGroupSecondary(c.today));
    EXPECT_EQ(formatGroupPrimary(c.day, c.today), c.caption);
    EXPECT_EQ(timelineDayTone(c.day, c.today), c.tone);
  }
  EXPECT_EQ(formatGroupSecondary(civilDate(2025, 3, 5)), "Mar 5, 2025");
  // The local day of a time just after the change is still the 27th.
  EXPECT_EQ(buildTimelineEntries({dated("t", DateTime::utc(2026, 9, 26, 14), std::nullopt)}, false).front().day,
            civilDate(2026, 9, 27));
}

TEST_F(FlowTimelineTest, TheCardsDateTextIsOneShortDateForOneDayElseTwoJoinedByAnArrow) {
  const DateTime mar3 = DateTime::utc(2026, 3, 2, 23);
  // This is 21:00 on 3 March in Auckland. It shares the local day with the start but not the UTC
  // day, so comparing UTC dates would wrongly give a range.
  const DateTime mar3Evening = DateTime::utc(2026, 3, 3, 8);
  const DateTime mar5 = DateTime::utc(2026, 3, 4, 23);
  EXPECT_EQ(formatTimelineDateRange(std::nullopt, std::nullopt), "");
  EXPECT_EQ(formatTimelineDateRange(mar3, std::nullopt), "Mar 3");
  EXPECT_EQ(formatTimelineDateRange(std::nullopt, mar5), "Mar 5");
  EXPECT_EQ(formatTimelineDateRange(mar3, mar3Evening), "Mar 3");
  EXPECT_EQ(formatTimelineDateRange(mar3, mar5), "Mar 3 \u2192 Mar 5");
}

TEST_F(FlowTimelineTest, ContainersNamesAndStatusColoursFollowTheirTables) {
  // Type names match in any letter case.
  for (const char* type : {"SPRINT", "epic", "Feature", "STORY"}) EXPECT_TRUE(isTimelineContainerType(type)) << type;
  for (std::optional<std::string> type :
       {std::optional<std::string>("MILESTONE"), std::optional<std::string>("TASK"), std::optional<std::string>()}) {
    EXPECT_FALSE(isTimelineContainerType(type)) << type.value_or("<none>");
  }
  // Each part is trimmed before joining, so the spaces around Ann and Lee do not end up in the
  // result.
  const tessarel::User named("u1", "ann@example.com", "  Ann ", " Lee ");
  const tessarel::User first("u2", "bo@example.com", "Bo");
  const tessarel::User blank("u3", "blank@example.com", "  ", "");
  EXPECT_EQ(timelineUserName(&named), "Ann Lee");
  EXPECT_EQ(timelineUserName(&first), "Bo");
  EXPECT_EQ(timelineUserName(&blank), "Unknown") << "no e-mail fallback";
  EXPECT_EQ(timelineUserName(nullptr), "Unknown");

  const tessarel::AppSemanticColors palette = tessarel::AppSemanticColors::light();
  // TODAY_ACTIVE is gray here and UNDER_REVIEW blue, while the Gantt bars use blue and amber for
  // them, so the two colour tables cannot be merged.
  const struct {
    const char* status;
    tessarel::Color color;
  } colours[] = {
      {"IN_PROGRESS", palette.blue},  {"UNDER_REVIEW", palette.blue}, {"SUBMITTED", palette.blue},
      {"SUCCEEDED", palette.emerald}, {"APPROVED", palette.emerald},  {"QUEUED", palette.amber},
      {"BACKLOG", palette.indigo},    {"TODAY_ACTIVE", palette.gray}, {"NOT_STARTED", palette.gray},
      {"DRAFT", palette.gray},        {"CANCELLED", palette.gray},
  };
  for (const auto& c : colours) {
    EXPECT_EQ(flowStatusColor(tessarel::ProcessingStatus::fromString(c.status), palette), c.color) << c.status;
  }
  EXPECT_EQ(flowStatusColor(std::nullopt, palette), palette.gray);
  // Pins the palette's own value, which the comparisons above would not notice changing.
  EXPECT_EQ(palette.indigo, tessarel::Color(0xFF6366F1));
}

}  // namespace
}  // namespace cadix::flow_timeline_test
