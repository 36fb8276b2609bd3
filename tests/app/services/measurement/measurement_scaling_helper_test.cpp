/*
 * Checks how drawables are carried over when the view that shows an image changes its size. A
 * drawable's position is taken relative to the image's fitted rectangle in the old view and put at
 * the same place in the rectangle of the new view. What else changes depends on the kind of
 * drawable, so one test sends every kind it covers through the same halving and compares field by
 * field. The remaining tests cover image pixels as the old view and inputs that leave nothing to
 * scale.
 */
#include "app/services/measurement/measurement_scaling_helper.h"

#include <gtest/gtest.h>

#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/erase_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/drawables/text_drawable.h"

namespace tessarel::measurement_scaling_helper_test {
namespace {

using Helper = MeasurementScalingHelper;

constexpr Size2D kMeasurementScalingHelperImage{4000, 3000};
const Paint kMeasurementScalingHelperPaint{.strokeWidth = 4, .style = PaintStyle::stroke};

// Unlike computeFittedImageRect, which collapses to the view's centre, this one returns a
// rectangle of zeros at the origin for an image without area.
TEST(MeasurementScalingHelperTest, TheImageRectangleIsTheContainFitOrNothingForAnImageWithoutArea) {
  EXPECT_EQ(Helper::calculateImageRect(kMeasurementScalingHelperImage, {1000, 1000}), (Rect2D{0, 125, 1000, 875}));
  EXPECT_EQ(Helper::calculateImageRect({0, 3000}, {1000, 1000}), (Rect2D{0, 0, 0, 0}));
  EXPECT_EQ(Helper::calculateImageRect({4000, -3}, {1000, 1000}), (Rect2D{0, 0, 0, 0}));
}

// The image rectangle goes from (0, 125, 1000, 875) to (0, 62.5, 500, 437.5). A point at (0, 500)
// lies halfway down the old one, so it lands at 62.5 + 187.5 = 250.
TEST(MeasurementScalingHelperTest, HalvingTheViewHalvesEveryShapeOnTheSameImagePixels) {
  const auto text = std::make_shared<const TextDrawable>(Point2D{500, 500}, TextStyle{.fontSize = 16}, "A");
  const auto eraser = std::make_shared<const EraseDrawable>(std::vector<Point2D>{{100, 200}}, 10);
  const DrawableList drawables{
      std::make_shared<const LineDrawable>(Point2D{500, 125}, 200, kMeasurementScalingHelperPaint, 0.5, 2),
      std::make_shared<const ArrowDrawable>(kMeasurementScalingHelperPaint, Point2D{1000, 875}, 100, 1.0),
      std::make_shared<const RectangleDrawable>(kMeasurementScalingHelperPaint, Point2D{0, 500}, Size2D{100, -60},
                                                0.25),
      std::make_shared<const OvalDrawable>(kMeasurementScalingHelperPaint, Point2D{200, 300}, Size2D{40, 20}),
      std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{0, 125}, {1000, 875}}, 6, kBlack),
      text,
      eraser,
  };
  const DrawableList scaled =
      Helper::scaleDrawables(drawables, kMeasurementScalingHelperImage, {1000, 1000}, {500, 500});
  // Count and order must be kept, because the checks below pair each result with its input by
  // index.
  ASSERT_EQ(scaled.size(), drawables.size());

  // Casting to a reference throws when the type does not match, so a drawable that came back as
  // another kind fails the test here.
  const auto& line = dynamic_cast<const LineDrawable&>(*scaled[0]);
  EXPECT_EQ(line.position(), (Point2D{250, 62.5}));
  EXPECT_EQ(line.length(), 100);
  EXPECT_EQ(line.scale(), 2) << "the scale stays";
  EXPECT_EQ(line.rotationAngle(), 0.5);
  EXPECT_EQ(line.paint().strokeWidth, 4) << "a line's stroke is not changed";

  const auto& arrow = dynamic_cast<const ArrowDrawable&>(*scaled[1]);
  EXPECT_EQ(arrow.position(), (Point2D{500, 437.5}));
  EXPECT_EQ(arrow.length(), 50);
  EXPECT_EQ(arrow.paint().strokeWidth, 2) << "an arrow's stroke is";
  EXPECT_EQ(arrow.rotationAngle(), 1.0);

  const auto& rectangle = dynamic_cast<const RectangleDrawable&>(*scaled[2]);
  EXPECT_EQ(rectangle.position(), (Point2D{0, 250}));
  // The negative height keeps its sign: sizes are multiplied by the factor and not normalised.
  EXPECT_EQ(rectangle.size(), (Size2D{50, -30}));
  EXPECT_EQ(rectangle.rotationAngle(), 0.25);
  EXPECT_EQ(dynamic_cast<const OvalDrawable&>(*scaled[3]).size(), (Size2D{20, 10}));

  const auto& stroke = dynamic_cast<const FreeStyleDrawable&>(*scaled[4]);
  // Each point of the path is moved, while the stroke width below stays as it was.
  EXPECT_EQ(stroke.path(), (std::vector<Point2D>{{0, 62.5}, {500, 437.5}}));
  EXPECT_EQ(stroke.strokeWidth(), 6);

  const auto& label = dynamic_cast<const TextDrawable&>(*scaled[5]);
  EXPECT_EQ(label.position(), (Point2D{250, 250}));
  // Text moves with the image but keeps its font size, so it takes up relatively more of a smaller
  // view.
  EXPECT_EQ(label.style().fontSize, 16);
  // This compares pointers: the result holds the same object, its points untouched.
  EXPECT_EQ(scaled[6], eraser) << "an eraser stroke is kept as it is";
}

TEST(MeasurementScalingHelperTest, DrawablesInImagePixelsArePlacedOnTheFittedImage) {
  // With the image's own size as the old view, the old rectangle starts at (0, 0) and the factor
  // is 0.25. The position becomes (500, 375 + 125), where 125 is the empty band above the fitted
  // image.
  const DrawableList drawables{std::make_shared<const RectangleDrawable>(kMeasurementScalingHelperPaint,
                                                                         Point2D{2000, 1500}, Size2D{4000, 3000})};
  const DrawableList scaled =
      Helper::scaleDrawables(drawables, kMeasurementScalingHelperImage, kMeasurementScalingHelperImage, {1000, 1000});
  const auto& placed = dynamic_cast<const RectangleDrawable&>(*scaled[0]);
  EXPECT_EQ(placed.position(), (Point2D{500, 500}));
  EXPECT_EQ(placed.size(), (Size2D{1000, 750}));
}

// The lists are equal when they hold the same objects. The last check is the counterpart: a
// scaling that does take place makes new drawables, even from the same input.
TEST(MeasurementScalingHelperTest, WithoutAnOldImageAreaTheVeryDrawablesComeBack) {
  const DrawableList drawables{std::make_shared<const LineDrawable>(Point2D{1, 1}, 10)};
  EXPECT_EQ(Helper::scaleDrawables(drawables, kMeasurementScalingHelperImage, {0, 1000}, {500, 500}), drawables);
  // Here the view is fine but the image has no width, which leaves no old rectangle to measure
  // positions against.
  EXPECT_EQ(Helper::scaleDrawables(drawables, {0, 3000}, {1000, 1000}, {500, 500}), drawables);
  EXPECT_NE(Helper::scaleDrawables(drawables, kMeasurementScalingHelperImage, {1000, 1000}, {500, 500}), drawables);
}

}  // namespace
}  // namespace tessarel::measurement_scaling_helper_test
