/*
 * Covers the way from a list of issues to chart geometry: the issues are ordered into an outline
 * of rows, their dates give a full window, an optional chosen range is cut to it, and the
 * available width sets the pixels per day that place bars, arrows and the today line. Dates count
 * as local calendar days, so the fixture fixes the zone. Helpers for finding the row under a
 * point, scrolling to today and choosing a bar's kind are checked separately.
 */
#include "hub/utils/gantt_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"

namespace cadix::gantt_layout_test {
namespace {

using tessarel::civilDate;
using tessarel::CivilDate;
using tessarel::DateTime;

// The parent is a fresh object that carries just an id, not the parent's own issue, so the outline
// has to match parents by id.
GanttIssue issue(const std::string& id, std::optional<DateTime> start, std::optional<DateTime> end = std::nullopt,
                 const std::string& parent = {}) {
  auto made = std::make_shared<tessarel::LineItem>(id);
  made->name = id;
  made->timeStart = start;
  made->timeEnd = end;
  if (!parent.empty()) made->parentLineItem = std::make_shared<tessarel::LineItem>(parent);
  return made;
}

// rows and depths are parallel by index; "child@1" stands for the issue child one level below the
// top.
std::vector<std::string> ids(const GanttOutline& outline) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < outline.rows.size(); ++i) {
    out.push_back(outline.rows[i]->id.value_or("") + "@" + std::to_string(outline.depths[i]));
  }
  return out;
}

class GanttLayoutTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so a member made with DateTime::local would be
  // built before the zone is set; today is given as a plain calendar date.
  GanttLayoutTest() { setenv("TZ", "Pacific/Auckland", 1); }
  const CivilDate today = civilDate(2026, 3, 12);
};

TEST_F(GanttLayoutTest, OneIssueOnOneDayGivesAFifteenColumnWindowAtTheWidestDay) {
  const GanttLayout layout =
      ganttLayoutFor({issue("a", DateTime::local(2026, 3, 10, 9))}, std::nullopt, kGanttUnboundedWidth, today);
  ASSERT_EQ(layout.empty, GanttLayout::Empty::none);
  EXPECT_EQ(layout.visible, (GanttWindow{civilDate(2026, 3, 8), civilDate(2026, 3, 22)}));
  EXPECT_EQ(layout.dayCount, 15);
  EXPECT_EQ(layout.gutterWidth, 240);
  EXPECT_EQ(layout.dayWidth, 36);
  EXPECT_EQ(layout.chartWidth, 15 * 36);
  // The window opens two days before the issue's 10 March, which puts the bar at 2 * 36 = 72.
  // Having no end date it is one day wide, and today, 12 March, lies four columns in.
  const GanttBarGeometry bar = ganttBarGeometryFor(*layout.outline.rows[0], layout.visible.start, 36, today);
  EXPECT_EQ(bar.left, 72);
  EXPECT_EQ(bar.width, 36);
  EXPECT_EQ(layout.todayX, 4 * 36.0);
}

TEST_F(GanttLayoutTest, OnlyUndatedIssuesSpanTodayLessTwoToTodayPlusSixteenWithOneDayBarsOnToday) {
  const GanttLayout layout =
      ganttLayoutFor({issue("u1", std::nullopt), issue("u2", std::nullopt)}, std::nullopt, 1200, today);
  // 10 to 28 March is 19 days because both ends of a window are counted.
  EXPECT_EQ(layout.visible, (GanttWindow{civilDate(2026, 3, 10), civilDate(2026, 3, 28)}));
  EXPECT_EQ(layout.dayCount, 19);
  for (const GanttIssue& row : layout.outline.rows) {
    const GanttBarGeometry bar = ganttBarGeometryFor(*row, layout.visible.start, layout.dayWidth, today);
    EXPECT_EQ(bar.left, 2 * layout.dayWidth);
    EXPECT_EQ(bar.width, layout.dayWidth);
  }
}

TEST_F(GanttLayoutTest, DaysAreCalendarDaysAcrossTheDaylightSavingChange) {
  // Clocks go forward in Auckland on 27 Sep 2026: that day has 23 hours.
  const GanttIssues issues = {issue("a", DateTime::local(2026, 9, 27, 0, 30)),
                              issue("b", DateTime::local(2026, 9, 29, 0, 30))};
  const GanttWindow full = ganttFullWindow(issues, today);
  EXPECT_EQ(full.start, civilDate(2026, 9, 25));
  // From 25 September 00:00 to 29 September 00:30 just 95.5 hours pass. Dividing them by 24 and
  // dropping the fraction would give 3 days and put the bar at 30.
  EXPECT_EQ(ganttBarGeometryFor(*issues[1], full.start, 10, today).left, 40) << "the 29 Sep bar is 4 days in";
}

TEST_F(GanttLayoutTest, TheChosenRangeIsCutToTheFullWindowAndKeptAtLeastThreeDays) {
  const GanttWindow full{civilDate(2026, 3, 1), civilDate(2026, 3, 20)};
  // The minimum is three days from start to end, so 5 March alone becomes 5 to 8 March. Where the
  // window's end leaves no room, the start moves back instead: 19 to 20 March becomes 17 to 20. A
  // range wholly outside settles on the nearer edge and is widened inwards from there.
  const struct {
    const char* label;
    std::optional<GanttWindow> chosen;
    GanttWindow visible;
  } cases[] = {
      {"none", std::nullopt, full},
      {"inside",
       GanttWindow{civilDate(2026, 3, 5), civilDate(2026, 3, 10)},
       {civilDate(2026, 3, 5), civilDate(2026, 3, 10)}},
      {"wider", GanttWindow{civilDate(2026, 2, 1), civilDate(2026, 4, 1)}, full},
      {"one day",
       GanttWindow{civilDate(2026, 3, 5), civilDate(2026, 3, 5)},
       {civilDate(2026, 3, 5), civilDate(2026, 3, 8)}},
      {"at the end",
       GanttWindow{civilDate(2026, 3, 19), civilDate(2026, 3, 20)},
       {civilDate(2026, 3, 17), civilDate(2026, 3, 20)}},
      {"after the window",
       GanttWindow{civilDate(2026, 5, 1), civilDate(2026, 5, 9)},
       {civilDate(2026, 3, 17), civilDate(2026, 3, 20)}},
      {"before the window",
       GanttWindow{civilDate(2026, 1, 1), civilDate(2026, 1, 9)},
       {civilDate(2026, 3, 1), civilDate(2026, 3, 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ganttClampRange(full, c.chosen), c.visible);
  }
}

TEST_F(GanttLayoutTest, TheOutlinePutsParentsFirstSortsSiblingsByDayAndEndsLoopsAtDepthZero) {
  const DateTime mar5 = DateTime::local(2026, 3, 5);
  const DateTime mar7 = DateTime::local(2026, 3, 7);
  const GanttIssues shown = {
      issue("loop1", mar5, std::nullopt, "loop2"),
      issue("late", mar7),
      issue("undated child", std::nullopt, std::nullopt, "late"),
      issue("child", std::nullopt, mar5, "late"),
      issue("orphan", mar7, std::nullopt, "not shown"),
      issue("loop2", mar5, std::nullopt, "loop1"),
      issue("early", mar5),
      issue("self", std::nullopt, std::nullopt, "self"),
  };
  // child has no start and is sorted by its end, 5 March, ahead of its undated sibling. orphan
  // names a parent that is not in the list and self names itself, so both stand at the top level.
  // loop1 and loop2 name each other and hang under no top-level row; they are added after the
  // rest, although their day, 5 March, would otherwise sort them near the front.
  EXPECT_EQ(ids(ganttOutlineOf(shown)), (std::vector<std::string>{"early@0", "late@0", "child@1", "undated child@1",
                                                                  "orphan@0", "self@0", "loop1@0", "loop2@0"}));
}

TEST_F(GanttLayoutTest, GutterDayAndGridFollowTheirBounds) {
  // 400 and 2000 run into the bounds of 132 and 240; between them the width is proportional, 182
  // being 26 percent of 700.
  EXPECT_EQ(ganttLabelWidthFor(400), 132);
  EXPECT_EQ(ganttLabelWidthFor(700), 182);
  EXPECT_EQ(ganttLabelWidthFor(2000), 240);
  // 20 px over 10 days would be 2 a day and is raised to 3; 2000 px would be 200 a day and is
  // lowered to 36. Zero days or a negative width give the widest day.
  EXPECT_EQ(ganttDayWidthFor(10, 20), 3);
  EXPECT_EQ(ganttDayWidthFor(10, 200), 20);
  EXPECT_EQ(ganttDayWidthFor(10, 2000), 36);
  EXPECT_EQ(ganttDayWidthFor(0, 200), 36);
  EXPECT_EQ(ganttDayWidthFor(10, -5), 36);
  // The interval is the smallest step that keeps ticks at least 34 px apart: 17 * 2 = 34 is
  // enough, 16.9 * 2 = 33.8 is not and moves on to 7 days. At 0.3 px a day even 90 days make 27
  // px, and 90 stays as the largest step.
  const struct {
    double dayWidth;
    int days;
  } grid[] = {{5, 7}, {17, 2}, {16.9, 7}, {36, 1}, {34, 1}, {3, 14}, {1, 90}, {0.3, 90}};
  for (const auto& g : grid) EXPECT_EQ(ganttTickIntervalFor(g.dayWidth), g.days) << g.dayWidth;
}

TEST_F(GanttLayoutTest, EmptyListsAndEmptyRangesSayDifferentThings) {
  EXPECT_EQ(ganttLayoutFor({}, std::nullopt, 960, today).empty, GanttLayout::Empty::noTasks);
  // The bars lie on 1 March and 20 April, so the range of 20 to 25 March falls between them: there
  // are issues, but none to show.
  const GanttIssues issues = {issue("a", DateTime::local(2026, 3, 1)), issue("b", DateTime::local(2026, 4, 20))};
  const GanttLayout narrowed =
      ganttLayoutFor(issues, GanttWindow{civilDate(2026, 3, 20), civilDate(2026, 3, 25)}, 960, today);
  EXPECT_EQ(narrowed.empty, GanttLayout::Empty::noneInRange);
}

TEST_F(GanttLayoutTest, ArrowsJoinShownRowsOnlyFromEndToStart) {
  auto a = issue("a", DateTime::local(2026, 3, 10), DateTime::local(2026, 3, 11));
  auto b = issue("b", DateTime::local(2026, 3, 14));
  b->dependencyLineItems = {std::make_shared<tessarel::LineItem>("a"), std::make_shared<tessarel::LineItem>("hidden")};
  const GanttLayout layout = ganttLayoutFor({a, b}, std::nullopt, 960, today);
  ASSERT_EQ(layout.edges.size(), 1u) << "no arrow to an issue that is not a row";
  // The window starts on 8 March. The arrow leaves at the right edge of a's last day, 11 March,
  // which is 4 days in, and arrives at the left edge of 14 March, 6 days in. Rows are 38 px high,
  // so their centres are at 19 and 57.
  EXPECT_EQ(layout.edges[0], (GanttEdge{4 * 36, 19, 6 * 36, 57, "a", "b"}));
}

TEST_F(GanttLayoutTest, TheRowUnderAPointIgnoresTheSourceAndTheSpaceBelow) {
  const GanttIssues rows = {issue("a", std::nullopt), issue("b", std::nullopt)};
  // With rows of 38 px, 37.9 is still the first row, 38 begins the second and 76 is past both. -1
  // has to be rejected before a division cut towards zero turns it into row 0.
  EXPECT_EQ(ganttRowIdAt(rows, 0, ""), "a");
  EXPECT_EQ(ganttRowIdAt(rows, 37.9, "b"), "a");
  EXPECT_EQ(ganttRowIdAt(rows, 38, ""), "b");
  EXPECT_EQ(ganttRowIdAt(rows, 38, "b"), std::nullopt);
  EXPECT_EQ(ganttRowIdAt(rows, 76, ""), std::nullopt);
  EXPECT_EQ(ganttRowIdAt(rows, -1, ""), std::nullopt);
}

TEST_F(GanttLayoutTest, TodayIsOfferedOnlyInsideTheWindowAndScrollsToTheMiddle) {
  const GanttWindow window{civilDate(2026, 3, 1), civilDate(2026, 3, 20)};
  // The last day of the window still counts: 20 March is 19 days after 1 March, at 10 px each.
  EXPECT_EQ(ganttTodayOffset(window, 10, civilDate(2026, 3, 20)), 190);
  EXPECT_EQ(ganttTodayOffset(window, 10, civilDate(2026, 3, 21)), std::nullopt);
  EXPECT_EQ(ganttTodayOffset(window, 10, civilDate(2026, 2, 28)), std::nullopt);
  // Half the 400 px view is taken off the offset, 500 - 200 = 300, and the result is held between
  // 0 and the 1000 px limit: 100 gives -100 and so 0, 1400 gives 1200 and so 1000.
  EXPECT_EQ(ganttTodayScrollTarget(500, 400, 1000), 300);
  EXPECT_EQ(ganttTodayScrollTarget(100, 400, 1000), 0);
  EXPECT_EQ(ganttTodayScrollTarget(1400, 400, 1000), 1000);
}

TEST_F(GanttLayoutTest, BarKindsFollowTheType) {
  // The lower-case "story" shows that case does not matter, and an issue without a type is drawn
  // as a task.
  const struct {
    std::optional<std::string> type;
    GanttBarKind kind;
  } cases[] = {{"MILESTONE", GanttBarKind::milestone}, {"GROUP", GanttBarKind::summary},
               {"EPIC", GanttBarKind::summary},        {"story", GanttBarKind::summary},
               {"TASK", GanttBarKind::task},           {std::nullopt, GanttBarKind::task}};
  for (const auto& c : cases) {
    tessarel::LineItem item("x");
    item.lineItemType = c.type;
    EXPECT_EQ(ganttBarKindFor(item), c.kind) << c.type.value_or("none");
  }
}

}  // namespace
}  // namespace cadix::gantt_layout_test
