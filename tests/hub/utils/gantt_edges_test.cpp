/*
 * Pins the geometry of dependency arrows: the points an edge is routed through, the middle of that
 * route, and which arrow is picked for a given point. Picking goes by distance to an arrow's
 * segments, so the last test fixes that measure on its own.
 */
#include "hub/utils/gantt_edges.h"

#include <gtest/gtest.h>

#include <vector>

namespace cadix::gantt_edges_test {
namespace {

TEST(GanttEdgesTest, AnEighteenPixelGapRoutesInFourPointsAndANarrowerOneInSix) {
  // The line turns at 100 + 10 = 110 and stops 6 px short of the target, at 118 - 6 = 112.
  EXPECT_EQ(ganttEdgePoints({100, 19, 118, 95, "a", "b"}),
            (std::vector<GanttPoint>{{100, 19}, {110, 19}, {110, 95}, {112, 95}}));
  EXPECT_EQ(ganttEdgePoints({100, 19, 117.9, 95, "a", "b"}).size(), 6u);
  // The crossing runs at (19 + 95) / 2 = 57. The line ends at 60 - 6 = 54 and comes in from 10 px
  // further left, at 44.
  EXPECT_EQ(ganttEdgePoints({100, 19, 60, 95, "a", "b"}),
            (std::vector<GanttPoint>{{100, 19}, {110, 19}, {110, 57}, {44, 57}, {44, 95}, {54, 95}}))
      << "a target starting before the source ends doubles back halfway between the rows";
}

TEST(GanttEdgesTest, TheMidpointLiesHalfwayAlongTheRoute) {
  // The route is 10 + 30 = 40 long, so its middle is 20 along: 10 across, then 10 down.
  EXPECT_EQ(ganttPolylineMidpoint({{0, 0}, {10, 0}, {10, 30}}), (GanttPoint{10, 10}));
  EXPECT_EQ(ganttPolylineMidpoint({{0, 0}, {0, 0}, {8, 0}}), (GanttPoint{4, 0}));
  EXPECT_EQ(ganttPolylineMidpoint({{3, 4}}), (GanttPoint{3, 4}));
  EXPECT_EQ(ganttPolylineMidpoint({}), (GanttPoint{}));
}

TEST(GanttEdgesTest, TheArrowWithinTenPixelsIsFoundAndTheLaterOneWinsATie) {
  // Two arrows whose vertical segments run at x = 110 and x = 130.
  const GanttEdgeHitModel model({{100, 19, 200, 95, "a", "b"}, {120, 19, 220, 95, "a", "c"}});
  EXPECT_EQ(model.nearest({120, 50}), 1u) << "10 px from both: the later";
  EXPECT_EQ(model.nearest({100, 50}), 0u) << "exactly 10 px counts";
  EXPECT_EQ(model.nearest({99.99, 50}), std::nullopt) << "10.01 px does not";
  EXPECT_EQ(model.nearest({115, 50}), 0u);
  EXPECT_EQ(model.nearest({500, 500}), std::nullopt);
  EXPECT_EQ(GanttEdgeHitModel().nearest({0, 0}), std::nullopt);
}

TEST(GanttEdgesTest, DistancesMeasureToTheSegmentAndAZeroLengthOneToItsPoint) {
  EXPECT_DOUBLE_EQ(ganttDistanceToSegment({5, 3}, {0, 0}, {10, 0}), 3);
  // x = 13 lies 3 past the segment's end, so the distance is taken to (10, 0): sqrt(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(ganttDistanceToSegment({13, 4}, {0, 0}, {10, 0}), 5);
  EXPECT_DOUBLE_EQ(ganttDistanceToSegment({3, 4}, {0, 0}, {0, 0}), 5);
}

}  // namespace
}  // namespace cadix::gantt_edges_test
