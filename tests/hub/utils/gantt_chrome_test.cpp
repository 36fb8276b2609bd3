/*
 * Checks the parts around a Gantt chart: the range slider, month and tick headers, bar colours,
 * the overdue rule, name placement and tooltips. Windows are pairs of calendar days with both ends
 * included, so a range covers one day more than the distance between its ends. Slider positions
 * are offsets in days from the start of the full window, and header and name rules decide by pixel
 * widths. The numbers sit on both sides of each threshold, so changing a limit in the code should
 * break a test.
 */
#include "hub/utils/gantt_chrome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_semantic_colors.h"

namespace cadix::gantt_chrome_test {
namespace {

using tessarel::civilDate;
using tessarel::DateTime;
using tessarel::ProcessingStatus;

class GanttChromeTest : public ::testing::Test {
 protected:
  GanttChromeTest() { setenv("TZ", "Pacific/Auckland", 1); }
  // From the 8th to the 22nd the distance is 14 days, which is the slider's total, while the
  // caption counts 15.
  const GanttWindow full{civilDate(2026, 3, 8), civilDate(2026, 3, 22)};
};

TEST_F(GanttChromeTest, TheSliderStopsAtThreeDaysKeepingTheThumbThatStayed) {
  const GanttSliderScale wide = ganttSliderScale(full, full);
  EXPECT_EQ(wide.total, 14);
  EXPECT_FALSE(wide.narrowed);
  const GanttSliderScale narrowed = ganttSliderScale(full, {civilDate(2026, 3, 10), civilDate(2026, 3, 20)});
  EXPECT_TRUE(narrowed.narrowed);
  EXPECT_EQ(narrowed.startOffset, 2);
  EXPECT_EQ(narrowed.endOffset, 12);
  EXPECT_EQ(narrowed.span, 11);
  // The previous scale shows which thumb moved. Position 2.4 rounds to 2, the start is still at 2,
  // so the end is pushed to 2 + 3 = 5, the 13th. In the next case the end stays at 12 and the
  // start is pushed back to 9, the 17th.
  EXPECT_EQ(ganttSliderWindowFor(full, narrowed, 2, 2.4), (GanttWindow{civilDate(2026, 3, 10), civilDate(2026, 3, 13)}))
      << "the end thumb onto the start keeps the start";
  EXPECT_EQ(ganttSliderWindowFor(full, narrowed, 11.6, 12),
            (GanttWindow{civilDate(2026, 3, 17), civilDate(2026, 3, 20)}))
      << "the start thumb onto the end keeps the end";
  // Both thumbs snap to the nearest day: 4.4 becomes 4 and 9.5 becomes 10.
  EXPECT_EQ(ganttSliderWindowFor(full, narrowed, 4.4, 9.5),
            (GanttWindow{civilDate(2026, 3, 12), civilDate(2026, 3, 18)}));
  EXPECT_EQ(ganttRangeCaption(full), "Mar 8, 2026 → Mar 22, 2026  ·  15 days");
}

TEST_F(GanttChromeTest, MonthLabelsCarryTheYearFrom92PxAndVanishUnder26) {
  // 27 Mar … 4 Apr: five days of March, four of April.
  const auto segments = ganttMonthSegments(civilDate(2026, 3, 27), 9, 20);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].days, 5);
  EXPECT_EQ(segments[1].firstDay, 5);
  EXPECT_EQ(segments[1].days, 4);
  EXPECT_EQ(segments[0].label, "Mar 2026") << "100 px";
  EXPECT_EQ(segments[1].label, "Apr") << "80 px";
  EXPECT_EQ(ganttMonthSegments(civilDate(2026, 3, 27), 9, 5.1)[1].label, "") << "20.4 px";
  EXPECT_EQ(ganttMonthSegments(civilDate(2026, 3, 27), 9, 6.5)[1].label, "Apr") << "26 px";
  EXPECT_EQ(ganttMonthSegments(civilDate(2026, 3, 27), 9, 18.4)[0].label, "Mar 2026") << "92 px";
  // A segment holds only the days of its month that lie in the window, so the other 11 of these 40
  // fall to March.
  EXPECT_EQ(ganttMonthSegments(civilDate(2028, 2, 1), 40, 1)[0].days, 29) << "a leap February";
}

TEST_F(GanttChromeTest, TicksNameTheWeekdayOnlyForWideOneDayColumns) {
  // The weekday needs a cell of one day and at least 28 px; a two-day cell shows only the number,
  // however wide.
  EXPECT_EQ(ganttTickLabel(civilDate(2026, 8, 3), 1, 28), "Mon 3");
  EXPECT_EQ(ganttTickLabel(civilDate(2026, 8, 3), 1, 27.9), "3");
  EXPECT_EQ(ganttTickLabel(civilDate(2026, 8, 3), 2, 36), "3");
  // Ten days in steps of seven give cells of 7 and 3.
  const auto ticks = ganttTicks(civilDate(2026, 8, 1), 10, 7, 5);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[1].days, 3) << "the last cell is cut to the days left";
  EXPECT_TRUE(ticks[0].weekend) << "1 Aug 2026 is a Saturday";
  EXPECT_EQ(ganttTaskCountText(1), "1 task");
  EXPECT_EQ(ganttTaskCountText(2), "2 tasks");
}

TEST_F(GanttChromeTest, StatusesColourBarsAndClosedOnesAreNeverOverdue) {
  const auto palette = tessarel::AppSemanticColors::light();
  const struct {
    std::optional<ProcessingStatus> status;
    tessarel::Color color;
  } cases[] = {{ProcessingStatus::succeeded, palette.emerald},
               {ProcessingStatus::todayActive, palette.blue},
               {ProcessingStatus::underReview, palette.amber},
               {ProcessingStatus::archived, palette.gray},
               {ProcessingStatus::backlog, palette.indigo},
               {ProcessingStatus::draft, palette.indigo},
               {std::nullopt, palette.indigo}};
  for (const auto& c : cases) EXPECT_EQ(ganttStatusColor(c.status, palette), c.color);
  tessarel::LineItem late("late");
  late.timeEnd = DateTime::local(2026, 3, 1, 23);
  // Whole days count, not hours: an end at 23:00 on the 1st is not late on the 1st, only from the
  // 2nd. An item without a status still counts as open.
  EXPECT_TRUE(ganttIsOverdue(late, civilDate(2026, 3, 2)));
  EXPECT_FALSE(ganttIsOverdue(late, civilDate(2026, 3, 1)));
  late.status = ProcessingStatus::cancelled;
  EXPECT_FALSE(ganttIsOverdue(late, civilDate(2026, 3, 2)));
  late.status = ProcessingStatus::succeeded;
  EXPECT_FALSE(ganttIsOverdue(late, civilDate(2026, 3, 2)));
}

TEST_F(GanttChromeTest, ANameGoesInsideWhenItFitsElseRightOrNearTheEdgeLeft) {
  using Where = GanttNamePlacement::Where;
  // A name needs 8 px to spare inside its bar, so 22 fits in 30 and 23 does not. A summary bar
  // never holds its name, even with ample room.
  EXPECT_EQ(ganttNamePlacement(GanttBarKind::task, true, 22, 100, 30, 1000).where, Where::inside);
  EXPECT_EQ(ganttNamePlacement(GanttBarKind::task, true, 23, 100, 30, 1000).where, Where::right);
  EXPECT_EQ(ganttNamePlacement(GanttBarKind::summary, true, 5, 100, 300, 1000).where, Where::right);
  EXPECT_EQ(ganttNamePlacement(GanttBarKind::task, false, 0, 100, 300, 1000).where, Where::none);
  // The bar ends at 930 and 100 more would pass the chart's edge at 1000, so the name goes to the
  // left.
  const GanttNamePlacement left = ganttNamePlacement(GanttBarKind::task, true, 100, 900, 30, 1000);
  EXPECT_EQ(left.where, Where::left);
  EXPECT_EQ(left.x + left.width, 894) << "ends 6 px left of the bar";
  // Long names are cut to 260 px, whatever space is left.
  EXPECT_EQ(ganttNamePlacement(GanttBarKind::task, true, 900, 10, 5, 2000).width, 260);
}

TEST_F(GanttChromeTest, TheTooltipListsNameDaysStatusAndNamedAssignees) {
  tessarel::LineItem item("x");
  item.name = "Pour slab";
  item.timeStart = DateTime::local(2026, 3, 5, 8);
  item.timeEnd = DateTime::local(2026, 3, 7, 17);
  // The second user has only an e-mail and is left out of the list instead of being shown by it.
  item.assignedUser = {std::make_shared<tessarel::User>("u1", "a@x", " Ana ", "Lee"),
                       std::make_shared<tessarel::User>("u2", "b@x"),
                       std::make_shared<tessarel::User>("u3", std::nullopt, "Bo")};
  EXPECT_EQ(ganttTooltipText(item, "In progress"),
            "Pour slab\nMar 5, 2026 → Mar 7, 2026  ·  3 days\nIn progress\nAna Lee, Bo");
  // Without an end the start serves as both ends and counts as 1 day. Parts with nothing to show
  // leave no blank line.
  item.timeEnd.reset();
  item.assignedUser.clear();
  EXPECT_EQ(ganttTooltipText(item, "Done"), "Pour slab\nMar 5, 2026 → Mar 5, 2026  ·  1 day\nDone");
  tessarel::LineItem undated("u");
  EXPECT_EQ(ganttTooltipText(undated, "Not started"), "Unnamed task\nNot started");
}

}  // namespace
}  // namespace cadix::gantt_chrome_test
