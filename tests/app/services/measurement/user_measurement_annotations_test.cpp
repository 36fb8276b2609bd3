/*
 * Checks how shapes drawn on screen become annotations in coordinates relative to the image. The
 * function takes the drawables, the indexes of those that are polygon edges, the polygons' corner
 * points, a polygon colour and the two sizes, and gives no value at all when there is nothing to
 * save.
 */
#include "app/services/measurement/user_measurement_annotations.h"

#include <gtest/gtest.h>

#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"

namespace tessarel::user_measurement_annotations_test {
namespace {

const Paint kPaint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke};
// Image and view are both 4:3, so the image fills the view with no margins and a view x divided by
// 800 is already the relative x.
constexpr Size2D kImage{4000, 3000};
constexpr Size2D kView{800, 600};

TEST(UserMeasurementAnnotationsTest, NothingBeforeBothSizesAndNothingRatherThanEmptyWhenNothingIsDrawn) {
  const DrawableList one{std::make_shared<const LineDrawable>(Point2D{400, 300}, 80, kPaint)};
  EXPECT_EQ(userMeasurementAnnotations(one, {}, {}, kBlack, std::nullopt, kView), std::nullopt);
  EXPECT_EQ(userMeasurementAnnotations(one, {}, {}, kBlack, kImage, std::nullopt), std::nullopt);
  EXPECT_EQ(userMeasurementAnnotations({}, {}, {}, kBlack, kImage, kView), std::nullopt);
  // Only polygon edge lines: still nothing of the user's own.
  EXPECT_EQ(userMeasurementAnnotations(one, {0}, {}, kBlack, kImage, kView), std::nullopt);
}

TEST(UserMeasurementAnnotationsTest, EdgesAndClosedLoopsAreLeftOutAndPolygonsFollowTheDrawables) {
  // Index 0 is a plain line and is kept, index 1 is named as a polygon edge, and the free-hand
  // path ends on its starting point, which makes it a closed loop. One line and one polygon
  // remain.
  const DrawableList drawables{
      std::make_shared<const LineDrawable>(Point2D{400, 300}, 80, kPaint),
      std::make_shared<const LineDrawable>(Point2D{100, 100}, 200, kPaint),
      std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 3, kBlack),
  };
  const std::vector<std::vector<Point2D>> polygons{{{0, 0}, {200, 0}, {200, 100}}};
  const auto annotations = userMeasurementAnnotations(drawables, {1}, polygons, Color{0xFFF44336}, kImage, kView);
  ASSERT_TRUE(annotations.has_value());
  ASSERT_EQ(annotations->size(), 2u);
  const auto* line = dynamic_cast<const LinearAnnotation*>((*annotations)[0].get());
  ASSERT_NE(line, nullptr);
  // The line is centred on x 400 and 80 long, so it runs from 360 to 440; over a width of 800 that
  // is 0.45 to 0.55.
  EXPECT_NEAR(line->startPoint.x, 0.45, 1e-9);
  EXPECT_NEAR(line->endPoint.x, 0.55, 1e-9);
  const auto* polygon = dynamic_cast<const FreeformAnnotation*>((*annotations)[1].get());
  ASSERT_NE(polygon, nullptr);
  EXPECT_TRUE(polygon->isClosed);
  EXPECT_EQ(polygon->paint.color, 0xFFF44336u);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the id open.
  EXPECT_EQ(polygon->id.value_or("").rfind("annotation_polygon_1_", 0), 0u);
}

}  // namespace
}  // namespace tessarel::user_measurement_annotations_test
