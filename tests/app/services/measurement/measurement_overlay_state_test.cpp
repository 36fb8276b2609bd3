/*
 * Drives MeasurementOverlayState with pointer events and parameter updates against a real
 * PainterController, and checks what it reports as hit, dragged or hovered. The fixture hands it a
 * full set of scale inputs and a callback that counts rebuilds. Tests put drawables on the canvas,
 * change the tool or the parameters through update, and then read the state back. Hit results name
 * either a canvas drawable by index or, with a drawable index of -1, a completed polygon.
 */
#include "app/services/measurement/measurement_overlay_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel::measurement_overlay_state_test {
namespace {

const Paint kMeasurementOverlayStatePaint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke};

MeasurementOverlayParams measurable(std::string tool = "select") {
  return MeasurementOverlayParams{.tool = std::move(tool),
                                  .scaleDenominator = 100,
                                  .paperFormat = "A3",
                                  .unitSystem = "metric",
                                  .imageSize = Size2D{4000, 3000},
                                  .viewSize = Size2D{800, 600}};
}

class MeasurementOverlayStateTest : public ::testing::Test {
 protected:
  MeasurementOverlayStateTest() { overlay_.update(measurable(), &canvas_); }

  // Starts from a copy of the current parameters, so only the tool changes and the scale inputs
  // and polygons set earlier stay in force.
  void use(std::string tool) {
    MeasurementOverlayParams params = overlay_.params();
    params.tool = std::move(tool);
    overlay_.update(std::move(params), &canvas_);
  }

  PainterController canvas_{PainterControllerValue(std::make_shared<const PainterSettings>())};
  // Tests compare this with a value saved just before the step they check, so calls made during
  // set-up do not matter.
  int rebuilds_ = 0;
  MeasurementOverlayState overlay_{[this] { ++rebuilds_; }};
};

// Lines are tested by distance, with 12 itself still a hit. The rectangle is tested as a box grown
// by 12 on each side, x 438 to 562 and y 258 to 342, where the left and top borders belong to the
// box and the right and bottom borders do not.
TEST_F(MeasurementOverlayStateTest, LinesAreHitWithinTwelvePixelsAndRectanglesInTheirGrownBox) {
  // A horizontal line from (100,100) to (300,100), drawn at half length and twice the scale; a 100 x 60 rectangle
  // centred on (500,300) at scale 1, so spanning x 450..550 and y 270..330.
  canvas_.addDrawables(
      {std::make_shared<const LineDrawable>(Point2D{200, 100}, 100, kMeasurementOverlayStatePaint, 0, 2),
       std::make_shared<const RectangleDrawable>(kMeasurementOverlayStatePaint, Point2D{500, 300}, Size2D{100, 60})});
  struct Case {
    const char* name;
    Point2D point;
    std::optional<int> drawable;
  };
  const Case cases[] = {
      {"exactly 12 from the line", {200, 112}, 0},
      {"12.01 from the line", {200, 112.01}, std::nullopt},
      {"12 beyond the line's end along it", {312, 100}, 0},
      {"11.9 right of the rectangle", {561.9, 300}, 1},
      {"exactly 12 right of the rectangle", {562, 300}, std::nullopt},
      {"exactly 12 left of the rectangle", {438, 300}, 1},
      {"exactly 12 above the rectangle", {500, 258}, 1},
      {"exactly 12 below the rectangle", {500, 342}, std::nullopt},
      {"inside the rectangle", {500, 300}, 1},
      {"empty space", {700, 500}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = overlay_.hitTestMeasurements(c.point);
    // Both sides must agree before the expected index is dereferenced below; the assertion ends
    // the test otherwise.
    ASSERT_EQ(hit.has_value(), c.drawable.has_value());
    if (hit) {
      EXPECT_EQ(*hit, (LabelHitTarget{.drawableIndex = *c.drawable}));
    }
  }
}

TEST_F(MeasurementOverlayStateTest, EdgeLinesAreNeverHitAndALineWinsOverAPolygonEdge) {
  const std::vector<Point2D> triangle{{100, 100}, {300, 100}, {300, 300}};
  // The polygon's first edge as a canvas line, then a user line crossing the polygon's right edge.
  canvas_.addDrawables({std::make_shared<const LineDrawable>(Point2D{200, 100}, 200, kMeasurementOverlayStatePaint),
                        std::make_shared<const LineDrawable>(Point2D{300, 200}, 100, kMeasurementOverlayStatePaint)});
  MeasurementOverlayParams params = measurable();
  params.completedPolygons = {triangle};
  // Marks canvas drawable 0 as an edge of the polygon, so a point on it has to be reported as
  // polygon 0 and not as a line.
  params.polygonEdgeIndices = {0};
  overlay_.update(std::move(params), &canvas_);

  EXPECT_EQ(overlay_.hitTestMeasurements({200, 100}), (LabelHitTarget{.drawableIndex = -1, .polygonIndex = 0}));
  // The user line runs from x 250 to 350 at y 200 and crosses the edge at x 300 here. Both are at
  // distance 0, and the line takes precedence.
  EXPECT_EQ(overlay_.hitTestMeasurements({300, 200}), (LabelHitTarget{.drawableIndex = 1}));
  // The closing edge from (300,300) back to (100,100) counts; the interior does not.
  EXPECT_EQ(overlay_.hitTestMeasurements({200, 200}), (LabelHitTarget{.drawableIndex = -1, .polygonIndex = 0}));
  // The nearest edge is the right one, 40 away, and the user line is 50 away, so the point is
  // beyond the reach of 12.
  EXPECT_EQ(overlay_.hitTestMeasurements({260, 150}), std::nullopt);
}

// A loop is measured when its ends are near each other but not equal. The ends of the first are
// about 22.4 apart, those of the second 200, and the third returns exactly to its start, so only
// the first can be hit.
TEST_F(MeasurementOverlayStateTest, OnlyMeasuredFreeHandLoopsAreHitAndOtherKindsNever) {
  const std::vector<Point2D> loop{{100, 100}, {200, 100}, {200, 200}, {110, 120}};
  const std::vector<Point2D> open{{400, 100}, {500, 100}, {500, 200}, {400, 300}};
  const std::vector<Point2D> closedExactly{{100, 400}, {200, 400}, {200, 500}, {100, 400}};
  canvas_.addDrawables(
      {std::make_shared<const FreeStyleDrawable>(loop, 3, kBlack),
       std::make_shared<const FreeStyleDrawable>(open, 3, kBlack),
       std::make_shared<const FreeStyleDrawable>(closedExactly, 3, kBlack),
       std::make_shared<const OvalDrawable>(kMeasurementOverlayStatePaint, Point2D{700, 500}, Size2D{50, 50})});
  EXPECT_EQ(overlay_.hitTestMeasurements({150, 150}), (LabelHitTarget{.drawableIndex = 0}));
  // The point is about 17 from the corner (100,100), yet it hits: free-hand loops use the grown
  // bounding box, here 88 to 212 on both axes, and not the distance to the stroke.
  EXPECT_EQ(overlay_.hitTestMeasurements({88, 88}), (LabelHitTarget{.drawableIndex = 0}));
  // The right border of the grown box is outside it, as for rectangles.
  EXPECT_EQ(overlay_.hitTestMeasurements({212, 150}), std::nullopt);
  EXPECT_EQ(overlay_.hitTestMeasurements({450, 150}), std::nullopt);
  EXPECT_EQ(overlay_.hitTestMeasurements({150, 450}), std::nullopt);
  EXPECT_EQ(overlay_.hitTestMeasurements({700, 500}), std::nullopt);
}

TEST_F(MeasurementOverlayStateTest, WithoutAnyOfTheFourScaleInputsNothingIsHitTrackedOrHovered) {
  canvas_.addDrawables({std::make_shared<const LineDrawable>(Point2D{200, 100}, 200, kMeasurementOverlayStatePaint)});
  const std::function<void(MeasurementOverlayParams&)> drops[] = {
      [](MeasurementOverlayParams& p) { p.scaleDenominator.reset(); },
      [](MeasurementOverlayParams& p) { p.paperFormat.reset(); },
      [](MeasurementOverlayParams& p) { p.imageSize.reset(); },
      [](MeasurementOverlayParams& p) { p.viewSize.reset(); },
  };
  // Each turn drops a single input from an otherwise complete set with the line tool chosen, so
  // that a press would start a drag and the point {200, 100}, on the line itself, would be hit if
  // the input were not required.
  for (std::size_t which = 0; which < std::size(drops); ++which) {
    SCOPED_TRACE(which);
    MeasurementOverlayParams params = measurable("line");
    drops[which](params);
    overlay_.update(std::move(params), &canvas_);
    EXPECT_FALSE(overlay_.canMeasure());
    EXPECT_EQ(overlay_.hitTestMeasurements({200, 100}), std::nullopt);
    overlay_.onPointerDown({10, 10});
    overlay_.onPointerMove({50, 50});
    EXPECT_FALSE(overlay_.isDragging());
    EXPECT_EQ(overlay_.dragStart(), std::nullopt);
    overlay_.onPointerHover({200, 100});
    EXPECT_EQ(overlay_.hoveredDrawableIndex(), std::nullopt);
    // Puts the complete set back, which the check after the loop needs in order to see that
    // measuring resumes.
    overlay_.update(measurable("select"), &canvas_);
  }
  EXPECT_TRUE(overlay_.canMeasure());
}

TEST_F(MeasurementOverlayStateTest, ALineDragIsTrackedUntilReleaseAndAToolChangeEndsIt) {
  use("line");
  overlay_.onPointerDown({10, 20});
  overlay_.onPointerMove({60, 20});
  EXPECT_TRUE(overlay_.isDragging());
  EXPECT_EQ(overlay_.dragStart(), (Point2D{10, 20}));
  EXPECT_EQ(overlay_.dragEnd(), (Point2D{60, 20}));
  overlay_.onPointerUp();
  EXPECT_FALSE(overlay_.isDragging());
  EXPECT_EQ(overlay_.dragStart(), std::nullopt);

  overlay_.onPointerDown({10, 20});
  // No release comes before the change of tool, so the update alone has to end the drag and forget
  // both of its points.
  use("rectangle");
  EXPECT_FALSE(overlay_.isDragging());
  EXPECT_EQ(overlay_.dragEnd(), std::nullopt);
  use("select");
  const int before = rebuilds_;
  overlay_.onPointerDown({10, 20});
  EXPECT_FALSE(overlay_.isDragging());
  // A press with the select tool starts nothing, so it must not ask for a rebuild either.
  EXPECT_EQ(rebuilds_, before);
}

TEST_F(MeasurementOverlayStateTest, AStrokeReleasedWithItsEndsFarApartLosesItsLiveLabelAndANearlyClosedOneKeepsIt) {
  struct Case {
    double endsApart;
    bool keeps;
  };
  // The first and last points share x 100, so endsApart is exactly the gap between the ends. The
  // limit is 30 and includes 30 itself.
  for (const Case& c : {Case{31, false}, Case{25, true}, Case{30, true}}) {
    SCOPED_TRACE(c.endsApart);
    use("draw");
    overlay_.onPointerDown({100, 100});
    overlay_.onPointerMove({200, 100});
    overlay_.onPointerMove({200, 200});
    overlay_.onPointerMove({100, 100 + c.endsApart});
    // The press counts as a point too: one press and three moves give 4.
    EXPECT_EQ(overlay_.liveFreeHandPoints().size(), 4u);
    overlay_.onPointerUp();
    EXPECT_EQ(overlay_.liveFreeHandPoints().empty(), !c.keeps);
    // A label kept after the release lives until the tool changes, so the next row starts without
    // points.
    use("select");
    EXPECT_TRUE(overlay_.liveFreeHandPoints().empty());
  }
}

TEST_F(MeasurementOverlayStateTest, HoverFollowsTheMeasurementUnderThePointerAndLeavingClearsIt) {
  canvas_.addDrawables({std::make_shared<const LineDrawable>(Point2D{200, 100}, 200, kMeasurementOverlayStatePaint)});
  MeasurementOverlayParams params = measurable();
  // No canvas lines belong to this polygon, so it has to be found from its vertices alone.
  params.completedPolygons = {{{100, 300}, {300, 300}, {300, 500}}};
  overlay_.update(std::move(params), &canvas_);

  overlay_.onPointerHover({200, 105});
  EXPECT_EQ(overlay_.hoveredDrawableIndex(), 0);
  const int afterFirst = rebuilds_;
  overlay_.onPointerHover({201, 105});
  // Moving within the same measurement changes no hovered index and must cause no rebuild.
  EXPECT_EQ(rebuilds_, afterFirst);
  overlay_.onPointerHover({200, 300});
  EXPECT_EQ(overlay_.hoveredDrawableIndex(), std::nullopt);
  EXPECT_EQ(overlay_.hoveredPolygonIndex(), 0);
  overlay_.onPointerHover({700, 700});
  EXPECT_EQ(overlay_.hoveredPolygonIndex(), std::nullopt);
  overlay_.onPointerHover({200, 100});
  overlay_.onPointerExit();
  EXPECT_EQ(overlay_.hoveredDrawableIndex(), std::nullopt);

  // With the polygon tool a hover records the pointer position, even over empty space.
  use("polygon");
  overlay_.onPointerHover({650, 650});
  EXPECT_EQ(overlay_.pointerPosition(), (Point2D{650, 650}));
}

TEST_F(MeasurementOverlayStateTest, ChangesOfTheCanvasRebuildAndTheListenerMovesWithTheController) {
  PainterController other{PainterControllerValue(std::make_shared<const PainterSettings>())};
  int before = rebuilds_;
  canvas_.addDrawables({std::make_shared<const LineDrawable>(Point2D{200, 100}, 200, kMeasurementOverlayStatePaint)});
  EXPECT_GT(rebuilds_, before);
  overlay_.update(measurable(), &other);
  // Read again after the update, so that only calls caused by the two canvases are compared.
  // Changes of the old canvas must no longer arrive, while those of the new one must.
  before = rebuilds_;
  canvas_.clearDrawables();
  EXPECT_EQ(rebuilds_, before);
  other.addDrawables({std::make_shared<const LineDrawable>(Point2D{200, 100}, 200, kMeasurementOverlayStatePaint)});
  EXPECT_GT(rebuilds_, before);
}

TEST(MeasurementDistanceToSegmentTest, ProjectsOntoTheSegmentAndClampsToItsEnds) {
  EXPECT_DOUBLE_EQ(MeasurementOverlayState::distToSegment({5, 3}, {0, 0}, {10, 0}), 3);
  // The projection falls before the start, so the distance is taken to (0,0): the legs 3 and 4
  // give 5. The next line does the same past the other end.
  EXPECT_DOUBLE_EQ(MeasurementOverlayState::distToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
  EXPECT_DOUBLE_EQ(MeasurementOverlayState::distToSegment({13, 4}, {0, 0}, {10, 0}), 5);
  // A segment of length zero has no direction to project onto and counts as a single point.
  EXPECT_DOUBLE_EQ(MeasurementOverlayState::distToSegment({3, 4}, {0, 0}, {0, 0}), 5);
}

}  // namespace
}  // namespace tessarel::measurement_overlay_state_test
