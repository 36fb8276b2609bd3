/*
 * Checks the sizes that shapes report and the pixels they paint. Size checks run over a table of
 * drawables; painting checks draw on a small cairo surface and read pixels just inside and outside
 * the expected outline. Strokes, erasers and groups are drawn in sequence on one surface, because
 * an eraser's effect depends on what is already there and on the context state it leaves behind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/erase_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/grouped_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "tests/canvas/src/canvas_test_surface.h"

namespace tessarel {
namespace {

// Opaque, so a fully covered pixel equals this value with its alpha included, and an untouched
// pixel reads 0.
constexpr std::uint32_t kRed = 0xFFFF0000;
const Paint kStroke{.color = Color{kRed}, .strokeWidth = 2, .style = PaintStyle::stroke};
const Paint kFill{.color = Color{kRed}, .strokeWidth = 2, .style = PaintStyle::fill};

TEST(ShapeDrawablesTest, SizesCountHalfTheStrokeOnEverySideAndAreNeverNegative) {
  // The extent is scaled first and the unscaled stroke width is added after: 10 * 3 + 2 = 32 for
  // the line, 10 * 2 + 2 = 22 by 4 * 2 + 2 = 10 for the oval. An arrow's height is three strokes
  // for the head plus one, 6 + 2 = 8, whatever its scale. Signed widths are summed before the
  // limit at 0, so -5 + 2 gives 0 and -1 + 2 gives 1.
  const struct {
    const char* name;
    std::shared_ptr<const ObjectDrawable> drawable;
    Size2D size;
  } cases[] = {
      {"line of length 0", std::make_shared<const LineDrawable>(Point2D{}, 0, kStroke), {2, 2}},
      {"scaled line", std::make_shared<const LineDrawable>(Point2D{}, 10, kStroke, 0.5, 3), {32, 2}},
      {"arrow of length 0", std::make_shared<const ArrowDrawable>(kStroke, Point2D{}, 0), {2, 8}},
      {"scaled arrow keeps its head's height",
       std::make_shared<const ArrowDrawable>(kStroke, Point2D{}, 10, 0, 4),
       {42, 8}},
      {"oval", std::make_shared<const OvalDrawable>(kStroke, Point2D{}, Size2D{10, 4}, 0, 2), {22, 10}},
      {"rectangle dragged out to the left",
       std::make_shared<const RectangleDrawable>(kStroke, Point2D{}, Size2D{-5, 4}),
       {0, 6}},
      {"rectangle slightly to the left",
       std::make_shared<const RectangleDrawable>(kStroke, Point2D{}, Size2D{-1, 4}),
       {1, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.drawable->getSize(), c.size);
    EXPECT_EQ(c.drawable->getSize(1), c.size) << "only text depends on the width limit";
  }
}

TEST(ShapeDrawablesTest, ALineRunsAlongItsScaledLengthThroughItsCentre) {
  test::CanvasTestSurface surface(60, 20);
  // 20 * 2 = 40 long around x = 30, so the line covers 10 to 50. The outer pixels 8 and 52 stay
  // blank even if a cap adds half the stroke, 1, at each end.
  LineDrawable({30, 10}, 20, kStroke, 0, 2).draw(surface.cr(), surface.size());
  EXPECT_EQ(surface.pixel(11, 10), kRed);
  EXPECT_EQ(surface.pixel(48, 10), kRed);
  EXPECT_EQ(surface.pixel(8, 10), 0u);
  EXPECT_EQ(surface.pixel(52, 10), 0u);
}

TEST(ShapeDrawablesTest, AnArrowNotLongerThanItsHeadPaintsTheHeadAlone) {
  // Stroke 4: a head 12 long and 12 wide whose tip is the arrow's right end.
  const Paint thick = kStroke.copyWith(4.0);
  test::CanvasTestSurface longArrow(80, 40);
  ArrowDrawable(thick, {40, 20}, 60).draw(longArrow.cr(), longArrow.size());
  EXPECT_EQ(longArrow.pixel(12, 20), kRed) << "the shaft";
  EXPECT_EQ(longArrow.pixel(62, 18), kRed) << "the filled head";
  EXPECT_EQ(longArrow.pixel(71, 20), 0u) << "beyond the tip";

  test::CanvasTestSurface shortArrow(80, 40);
  // Length 12 equals the head's length, so the arrow and its head both span x from 34 to 46.
  ArrowDrawable(thick, {40, 20}, 12).draw(shortArrow.cr(), shortArrow.size());
  EXPECT_EQ(shortArrow.pixel(36, 20), kRed) << "the head spans the whole arrow";
  EXPECT_EQ(shortArrow.pixel(32, 20), 0u) << "no shaft sticks out behind it";
  // The size ignores that the shaft is left out: 12 + 4 = 16.
  EXPECT_EQ(ArrowDrawable(thick, {40, 20}, 12).getSize().width, 16) << "the full length still counts";
}

TEST(ShapeDrawablesTest, OvalsAndRectanglesFillOrStrokeTheirScaledBox) {
  test::CanvasTestSurface surface(100, 40);
  // 15 by 10 at scale 2 covers x from 5 to 35 and y from 10 to 30, so pixel 6 is inside but would
  // be blank at scale 1.
  OvalDrawable(kFill, {20, 20}, {15, 10}, 0, 2).draw(surface.cr(), surface.size());
  // The box is painted 40 wide around x = 70 despite its negative width, covering 50 to 90 by 5 to
  // 35. The 2 wide stroke puts its top edge on rows 4 and 5.
  RectangleDrawable(kStroke, {70, 20}, {-40, 30}).draw(surface.cr(), surface.size());
  EXPECT_EQ(surface.pixel(20, 20), kRed);
  EXPECT_EQ(surface.pixel(6, 20), kRed) << "scaled to 30 wide";
  EXPECT_EQ(surface.pixel(7, 11), 0u) << "outside the ellipse, inside its box";
  EXPECT_EQ(surface.pixel(70, 5), kRed) << "the top edge of a box dragged out to the left";
  EXPECT_EQ(surface.pixel(70, 20), 0u) << "stroked, not filled";
  EXPECT_EQ(surface.pixel(50, 4), 0u) << "the corner is rounded";
}

TEST(ShapeDrawablesTest, AnOvalOfNoWidthLeavesTheCanvasUsable) {
  test::CanvasTestSurface surface(20, 20);
  // Scaling a cairo context by 0 gives a matrix that cannot be inverted. Such an error stays in
  // the context and turns later drawing into nothing, so one flat oval could blank what follows
  // it.
  OvalDrawable(kStroke, {10, 10}, {0, 10}).draw(surface.cr(), surface.size());
  EXPECT_EQ(cairo_status(surface.cr()), CAIRO_STATUS_SUCCESS);
}

TEST(ShapeDrawablesTest, AOnePointStrokePaintsADotAndAnEraserClearsWhatWasPaintedBefore) {
  test::CanvasTestSurface surface(40, 20);
  FreeStyleDrawable({{10, 10}}, 6, Color{kRed}).draw(surface.cr(), surface.size());
  EXPECT_EQ(surface.pixel(10, 10), kRed);
  EXPECT_EQ(surface.pixel(11, 10), kRed) << "a dot of diameter 6";
  EXPECT_EQ(surface.pixel(15, 10), 0u);

  FreeStyleDrawable({{20, 10}, {38, 10}}, 4, Color{kRed}).draw(surface.cr(), surface.size());
  // The eraser crosses the red line at x from 28 to 32, which clears pixel 30 and leaves pixel 24.
  EraseDrawable({{30, 2}, {30, 18}}, 4).draw(surface.cr(), surface.size());
  EXPECT_EQ(surface.pixel(24, 10), kRed);
  EXPECT_EQ(surface.pixel(30, 10), 0u);
  // An eraser's operator left in the context would make the next drawable erase instead of paint.
  EXPECT_EQ(cairo_get_operator(surface.cr()), CAIRO_OPERATOR_OVER) << "the context is left as it was";
}

TEST(ShapeDrawablesTest, AGroupDrawsItsDrawablesInOrderAndKeepsTheListItWasGiven) {
  // Order decides the result: with the eraser first there would be nothing to clear, and pixel
  // (20, 5) would end up red.
  DrawableList members{std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{5, 5}, {35, 5}}, 4, Color{kRed}),
                       std::make_shared<const EraseDrawable>(std::vector<Point2D>{{20, 0}, {20, 10}}, 4)};
  const GroupedDrawable group(members);
  // Emptying the caller's list must not reach the group, which needs its own list to keep both
  // drawables.
  members.clear();
  EXPECT_EQ(group.drawables().size(), 2u);
  test::CanvasTestSurface surface(40, 10);
  group.draw(surface.cr(), surface.size());
  EXPECT_EQ(surface.pixel(10, 5), kRed);
  EXPECT_EQ(surface.pixel(20, 5), 0u);
}

}  // namespace
}  // namespace tessarel
