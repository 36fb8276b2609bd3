/*
 * Tests which labels, highlights and preview strokes are planned over a measured photo, and how a
 * label is sized and drawn. Parameters go into the overlay state through update, pointer events
 * change it further, and the painters then turn that state and a list of drawables into a plan.
 * Most checks read the plan, so they need no surface; one test draws with cairo and looks at the
 * pixels. A change to the parameters takes effect with the next update, so update comes before the
 * plan is asked for.
 */
#include "app/services/measurement/measurement_label_painter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/services/measurement/measurement_label_renderer.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel::measurement_label_painter_test {
namespace {

const Paint kPaint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke};
const MeasurementLabelPainter::Colors kColors{Color{0xFFF59E0B}, Color{0xFF3B82F6}, Color{0xFF3B82F6}};
const PolygonPreviewPainter::Colors kPreviewColors{Color{0xFFEF4444}, Color{0xFF10B981}, Color{0xFF3B82F6}};

// A 4000 x 3000 photo filling an 800 x 600 view as an A3 sheet at 1:100: one view pixel is 5 image pixels of
// 420 / 4000 mm each, times 100, so 52.5 mm.
MeasurementOverlayParams params(std::string tool = "select") {
  return MeasurementOverlayParams{.tool = std::move(tool),
                                  .scaleDenominator = 100,
                                  .paperFormat = "A3",
                                  .imageSize = Size2D{4000, 3000},
                                  .viewSize = Size2D{800, 600}};
}

// A line drawable is described by its middle, length and angle, so the two ends are converted: (0,
// 0) to (40, 0) becomes the middle (20, 0), length 40 and angle 0.
DrawablePtr line(Point2D from, Point2D to) {
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  return std::make_shared<const LineDrawable>(Point2D{(from.x + to.x) / 2, (from.y + to.y) / 2}, length, kPaint,
                                              std::atan2(to.y - from.y, to.x - from.x));
}

DrawablePtr rectangle(Point2D centre, Size2D size) {
  return std::make_shared<const RectangleDrawable>(kPaint, centre, size);
}

// The last point lies straight below the first, so the gap between the ends is exactly endsApart.
DrawablePtr loop(double endsApart) {
  return std::make_shared<const FreeStyleDrawable>(
      std::vector<Point2D>{{100, 100}, {200, 100}, {200, 200}, {100, 100 + endsApart}}, 3, kBlack);
}

std::vector<std::string> texts(const MeasurementLabelPlan& plan) {
  std::vector<std::string> out;
  for (const auto& label : plan.labels) out.push_back(label.text);
  return out;
}

class MeasurementLabelPainterTest : public ::testing::Test {
 protected:
  // The overlay must be updated before the painter is built on it, as the plan depends on the
  // tool, scale and selection held there.
  MeasurementLabelPlan planFor(MeasurementOverlayParams p, DrawableList drawables) {
    overlay_.update(std::move(p), &canvas_);
    return MeasurementLabelPainter(overlay_, std::move(drawables), kColors).plan();
  }

  // Declared before the overlay, which is handed a pointer to it, so the canvas is also destroyed
  // after the overlay.
  PainterController canvas_{PainterControllerValue(std::make_shared<const PainterSettings>())};
  MeasurementOverlayState overlay_{nullptr};
};

TEST(MeasurementLabelRendererTest, ALabelWiderThanItsMeasurementShrinksDownToEightPixels) {
  const std::string text = "12.35 m";
  const auto natural = MeasurementLabelRenderer::measure(text, 13, 800, std::nullopt);
  ASSERT_GT(natural.boxWidth, 16);
  struct Case {
    const char* name;
    std::optional<double> maxWidth;
    double fontSize;
  };
  // The font shrinks in proportion to the room, down to 8: half the box would need 13 / 2 = 6.5
  // and gets 8, so such a label remains wider than its limit. Zero and negative limits count as no
  // limit.
  const Case cases[] = {
      {"no limit", std::nullopt, 13},
      {"a limit of 0", 0.0, 13},
      {"a negative limit", -5.0, 13},
      {"a limit as wide as the box", natural.boxWidth, 13},
      {"90 % of the box", natural.boxWidth * 0.9, 13 * 0.9},
      {"half the box would give 6.5", natural.boxWidth / 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto metrics = MeasurementLabelRenderer::measure(text, 13, 800, c.maxWidth);
    EXPECT_NEAR(metrics.fontSize, c.fontSize, 1e-9);
    if (c.fontSize < 13) {
      EXPECT_LT(metrics.boxWidth, natural.boxWidth);
    }
  }
}

TEST(MeasurementLabelRendererTest, DrawsTheLabelCentredOnItsPointAndRotatedReadsUpwards) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
  cairo_t* cr = cairo_create(surface);
  MeasurementLabelRenderer::drawLabel(cr, "8888 mm", {100, 40});
  MeasurementLabelRenderer::drawLabel(cr, "8888 mm", {40, 140}, {.isArea = true, .rotated = true});
  // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto inked = [&](int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      // Rows are stride bytes apart, which need not equal the width times 4. The byte at offset 3
      // of a pixel is its alpha on a little-endian machine, and the surface starts fully
      // transparent, so a value above 0 means that a label was drawn there.
      for (int x = left; x < right; ++x) count += data[y * stride + x * 4 + 3] > 0 ? 1 : 0;
    }
    return count;
  };
  // The plain label spreads left and right of its centre on its row, the rotated one above and below.
  EXPECT_GT(inked(60, 30, 100, 50), 0);
  EXPECT_GT(inked(100, 30, 140, 50), 0);
  EXPECT_GT(inked(30, 100, 50, 140), 0);
  EXPECT_GT(inked(30, 140, 50, 180), 0);
  // The strip above the plain label has to stay empty, so text drawn too high would be noticed.
  EXPECT_EQ(inked(0, 0, 200, 20), 0);
  // Both objects belong to the test and are released here, the context before the surface it draws
  // on.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The limit of 5 is inclusive: 4.9 gets no label, so the first label in the plan belongs to the
// second line. The length of the line is also the room its label may take.
TEST_F(MeasurementLabelPainterTest, LinesFromFivePixelsGetTheirLengthAtTheMidpoint) {
  const auto plan = planFor(params(), {line({0, 0}, {4.9, 0}), line({0, 50}, {5, 50}), line({100, 100}, {140, 100})});
  ASSERT_EQ(plan.labels.size(), 2u);
  EXPECT_EQ(plan.labels[1], (MeasurementLabel{.text = "2.10 m", .centre = {120, 100}, .maxWidth = 40}));
  EXPECT_EQ(plan.labels[0].centre, (Point2D{2.5, 50}));
}

TEST_F(MeasurementLabelPainterTest, RectanglesGetFiveLabelsWhenEitherSideReachesFivePixels) {
  // The rectangle covers x from 98.5 to 101.5 and y from 80 to 120. The width is labelled 14
  // pixels above and below it, at 66 and 134, and the height 8 pixels to the left and right, at
  // 90.5 and 109.5. The side of 3 keeps its labels because the other side reaches 5.
  const auto thin = planFor(params(), {rectangle({100, 100}, {3, 40})});
  ASSERT_EQ(thin.labels.size(), 5u);
  // Supplies the expected text for 3 pixels, so that the rounding of lengths is not repeated here.
  const MeasurementLabelScale scale({4000, 3000}, "A3", {800, 600}, 100, std::nullopt);
  EXPECT_EQ(thin.labels[0], (MeasurementLabel{.text = scale.lengthText(3), .centre = {100, 66}, .maxWidth = 3}));
  EXPECT_EQ(thin.labels[1].centre, (Point2D{100, 134}));
  EXPECT_EQ(thin.labels[2],
            (MeasurementLabel{.text = "2.10 m", .centre = {90.5, 100}, .maxWidth = 40, .rotated = true}));
  EXPECT_EQ(thin.labels[3].centre, (Point2D{109.5, 100}));
  EXPECT_TRUE(thin.labels[4].isArea);
  EXPECT_EQ(thin.labels[4].centre, (Point2D{100, 100}));
  // The area label has no limit on its width, so it is not shrunk to fit the narrow shape.
  EXPECT_FALSE(thin.labels[4].maxWidth.has_value());

  // With sides of 3 and 4 neither reaches 5, so not even the area is labelled.
  EXPECT_TRUE(planFor(params(), {rectangle({100, 100}, {3, 4})}).labels.empty());
}

TEST_F(MeasurementLabelPainterTest, FreeHandLoopsWithEndsWithinThirtyGetAnArea) {
  struct Case {
    double endsApart;
    bool area;
  };
  // The gap has a lower bound as well as the upper one of 30: ends just 0.0005 apart count as
  // meeting, and such a loop gets no area label here.
  for (const Case& c : {Case{30, true}, Case{30.5, false}, Case{0.0005, false}, Case{10, true}}) {
    SCOPED_TRACE(c.endsApart);
    const auto plan = planFor(params(), {loop(c.endsApart)});
    ASSERT_EQ(plan.labels.size(), c.area ? 1u : 0u);
    if (c.area) {
      EXPECT_TRUE(plan.labels[0].isArea);
    }
  }
}

TEST_F(MeasurementLabelPainterTest, AnUnknownPaperFormatGivesZeroLengthsAndNoAreas) {
  MeasurementOverlayParams p = params();
  p.paperFormat = "Letter";
  p.completedPolygons = {{{0, 0}, {100, 0}, {100, 100}}};
  const auto plan = planFor(std::move(p), {line({0, 200}, {40, 200}), rectangle({300, 300}, {40, 40}), loop(10)});
  for (const auto& label : plan.labels) {
    EXPECT_FALSE(label.isArea) << label.text;
    EXPECT_EQ(label.text, "0 mm");
  }
  // The line gives one label, the rectangle its four sides and the polygon its three edges, all
  // reading 0 mm. The free-hand loop would have shown nothing but an area, so it adds none.
  EXPECT_EQ(plan.labels.size(), 1u + 4u + 3u);
}

TEST_F(MeasurementLabelPainterTest, WithLabelsOffOnlyTheSelectedAndHoveredShowLabelsAndOnlyTheyCarryNames) {
  MeasurementOverlayParams p = params();
  p.completedPolygons = {{{0, 300}, {100, 300}, {100, 400}}, {{300, 300}, {400, 300}, {400, 400}}};
  p.drawableDisplayNames = {{0, "Line 1"}, {1, "Line 2"}, {2, "Line 3"}};
  p.polygonDisplayNames = {{0, "Polygon 1"}, {1, "Polygon 2"}};
  p.selectedDrawableIndex = 1;
  p.selectedPolygonIndex = 1;
  const DrawableList drawables{line({0, 0}, {40, 0}), line({0, 50}, {40, 50}), line({0, 100}, {40, 100})};
  overlay_.update(p, &canvas_);
  // Hovering looks for a shape on the canvas, so the drawables have to be there before the pointer
  // moves. The point (20, 100) is the middle of the third line.
  canvas_.addDrawables(drawables);
  overlay_.onPointerHover({20, 100});
  ASSERT_EQ(overlay_.hoveredDrawableIndex(), 2);

  p.showLabels = false;
  overlay_.update(p, &canvas_);
  const auto off = MeasurementLabelPainter(overlay_, drawables, kColors).plan();
  const std::vector<std::string> offTexts = texts(off);
  // The two lines give one label apiece and the polygon three edges and an area. The hovered line
  // is still among them after the second update, so an update does not clear the hover.
  EXPECT_EQ(offTexts.size(), 2u + 4u);
  EXPECT_EQ(offTexts[0], "Line 2: 2.10 m");
  EXPECT_EQ(offTexts[1], "Line 3: 2.10 m");
  // The area comes last in the labels of a polygon, and it is the one that carries the name.
  EXPECT_EQ(offTexts.back().rfind("Polygon 2: ", 0), 0u);
  // The selected line and polygon are highlighted, the hovered one not.
  ASSERT_EQ(off.highlights.size(), 2u);
  EXPECT_EQ(off.highlights[0], (MeasurementHighlight{.points = {{0, 50}, {40, 50}}}));
  EXPECT_TRUE(off.highlights[1].closed);

  p.showLabels = true;
  overlay_.update(p, &canvas_);
  const std::vector<std::string> onTexts = texts(MeasurementLabelPainter(overlay_, drawables, kColors).plan());
  // All three lines and both triangles are labelled now. The names still appear on the selected
  // line, the hovered line and the selected polygon alone, which makes the 3 counted below.
  EXPECT_EQ(onTexts.size(), 3u + 4u + 4u);
  EXPECT_EQ(onTexts[0], "2.10 m");
  EXPECT_EQ(std::ranges::count_if(onTexts, [](const std::string& t) { return t.find(": ") != std::string::npos; }), 3);
}

TEST_F(MeasurementLabelPainterTest, PolygonEdgesGetNoLabelsOfTheirOwnAndShortPolygonsNone) {
  MeasurementOverlayParams p = params();
  p.completedPolygons = {{{0, 0}, {40, 0}, {40, 40}}, {{300, 300}, {400, 300}}};
  // These lines are the edges of the first polygon. If they were not listed here, each edge would
  // be labelled once as a line and once as part of the polygon.
  p.polygonEdgeIndices = {0, 1, 2};
  const auto plan = planFor(std::move(p), {line({0, 0}, {40, 0}), line({40, 0}, {40, 40}), line({40, 40}, {0, 0})});
  // Three edges and the area of the first polygon; nothing of the second.
  ASSERT_EQ(plan.labels.size(), 4u);
  EXPECT_EQ(plan.labels[0], (MeasurementLabel{.text = "2.10 m", .centre = {20, 0}, .maxWidth = 40}));
  EXPECT_TRUE(plan.labels[3].isArea);
}

TEST_F(MeasurementLabelPainterTest, TheLiveMeasurementOfEachToolIsLabelledAndTheShapeUnderwayIsNotLabelledTwice) {
  MeasurementOverlayParams p = params("line");
  overlay_.update(p, &canvas_);
  overlay_.onPointerDown({0, 0});
  overlay_.onPointerMove({40, 0});
  // The canvas's own line under the pointer is the last drawable and is left out while dragging.
  auto plan = MeasurementLabelPainter(overlay_, {line({0, 0}, {40, 0})}, kColors).plan();
  // The drag and the drawable cover the same 40 pixels, so a second "2.10 m" would mean that the
  // shape underway was counted twice.
  EXPECT_EQ(texts(plan), (std::vector<std::string>{"2.10 m"}));

  p.tool = "rectangle";
  overlay_.update(p, &canvas_);
  overlay_.onPointerDown({0, 0});
  overlay_.onPointerMove({3, 40});
  // A drag of 3 by 40 gets the same five labels as a finished rectangle of that size.
  EXPECT_EQ(MeasurementLabelPainter(overlay_, {}, kColors).plan().labels.size(), 5u);

  p.tool = "polygon";
  p.currentPolygonVertices = {{0, 0}, {40, 0}};
  p.polygonInProgress = true;
  overlay_.update(p, &canvas_);
  plan = MeasurementLabelPainter(overlay_, {}, kColors).plan();
  // Two vertices make one edge. The stretch from the last vertex to the pointer is not part of
  // this plan but of the preview.
  EXPECT_EQ(texts(plan), (std::vector<std::string>{"2.10 m"}));
  p.currentPolygonVertices.push_back({40, 40});
  overlay_.update(p, &canvas_);
  plan = MeasurementLabelPainter(overlay_, {}, kColors).plan();
  // Three vertices of an open polygon give two edges; neither the closing edge nor an area is
  // shown until it is completed.
  EXPECT_EQ(plan.labels.size(), 2u);
  EXPECT_TRUE(std::ranges::none_of(plan.labels, &MeasurementLabel::isArea));

  p.tool = "draw";
  overlay_.update(p, &canvas_);
  overlay_.onPointerDown({100, 100});
  // The stroke ends 25 below its start, within the limit of 30, so its area is already shown while
  // the pointer is down.
  for (Point2D point : {Point2D{200, 100}, Point2D{200, 200}, Point2D{100, 125}}) overlay_.onPointerMove(point);
  plan = MeasurementLabelPainter(overlay_, {}, kColors).plan();
  ASSERT_EQ(plan.labels.size(), 1u);
  EXPECT_TRUE(plan.labels[0].isArea);
}

// Unlike an unknown paper format, which still yields lengths of 0 mm, a missing scale denominator
// leaves the plan without labels.
TEST_F(MeasurementLabelPainterTest, WithoutAScaleNothingIsLabelled) {
  MeasurementOverlayParams p = params();
  p.scaleDenominator.reset();
  EXPECT_TRUE(planFor(std::move(p), {line({0, 0}, {40, 0})}).labels.empty());
}

TEST_F(MeasurementLabelPainterTest, TheRubberBandIsDashedSixAndFourAndTheRingTurnsCloseReadyWithinTwenty) {
  MeasurementOverlayParams p = params("polygon");
  p.currentPolygonVertices = {{100, 100}, {200, 100}};
  p.polygonInProgress = true;
  overlay_.update(p, &canvas_);
  overlay_.onPointerMove({200, 125});
  auto plan = PolygonPreviewPainter(overlay_, kPreviewColors).plan();
  // 25 long: dashes 0-6, 10-16 and 20-25.
  ASSERT_EQ(plan.dashes.size(), 3u);
  EXPECT_EQ(plan.dashes[0], (std::pair<Point2D, Point2D>{{200, 100}, {200, 106}}));
  EXPECT_EQ(plan.dashes[1], (std::pair<Point2D, Point2D>{{200, 110}, {200, 116}}));
  EXPECT_EQ(plan.dashes[2], (std::pair<Point2D, Point2D>{{200, 120}, {200, 125}}));
  ASSERT_TRUE(plan.lengthLabel.has_value());
  // The label sits halfway between the last vertex at y = 100 and the pointer at y = 125.
  EXPECT_EQ(plan.lengthLabel->centre, (Point2D{200, 112.5}));
  // With two vertices there is no shape to close yet, so the ring appears only once the third
  // vertex is added below.
  EXPECT_FALSE(plan.ringCentre.has_value());

  p.currentPolygonVertices.push_back({200, 200});
  overlay_.update(p, &canvas_);
  struct Case {
    Point2D pointer;
    bool closeReady;
  };
  // The distance is measured from the first vertex, (100, 100), and 20 itself still counts: both
  // points at distance 20 are ready to close, the one at 20.5 is not. The ring is shown in either
  // case.
  for (const Case& c : {Case{{120, 100}, true}, Case{{100, 120}, true}, Case{{100, 120.5}, false}}) {
    overlay_.onPointerMove(c.pointer);
    plan = PolygonPreviewPainter(overlay_, kPreviewColors).plan();
    EXPECT_EQ(plan.ringCentre, (Point2D{100, 100}));
    EXPECT_EQ(plan.closeReady, c.closeReady) << c.pointer.x << "," << c.pointer.y;
  }

  // The pointer is half a pixel from the last vertex, (200, 200), too short a stretch for dashes
  // or a length.
  overlay_.onPointerMove({200, 200.5});
  plan = PolygonPreviewPainter(overlay_, kPreviewColors).plan();
  EXPECT_TRUE(plan.dashes.empty());
  EXPECT_FALSE(plan.lengthLabel.has_value());
}

}  // namespace
}  // namespace tessarel::measurement_label_painter_test
