/*
 * Runs the line and rectangle factories with the same point and paint and checks the shape a drag
 * begins with. Each result is first cast to its concrete type for the checks on extent, then both
 * go through one loop over the shared fields.
 */
#include <gtest/gtest.h>

#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/factories/line_factory.h"
#include "canvas/src/controllers/factories/rectangle_factory.h"

namespace tessarel {
namespace {

const Paint kPaint{.color = Color{0xFF00AA00}, .strokeWidth = 3, .style = PaintStyle::stroke};

TEST(ShapeFactoryTest, FactoriesCreateAShapeOfNoExtentAtTheDragsStart) {
  const auto line = std::dynamic_pointer_cast<const LineDrawable>(LineFactory().create({10, 20}, kPaint));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->length(), 0);
  // With no extent yet, only the stroke counts: 0 + 3 = 3 on each side.
  EXPECT_EQ(line->getSize(), (Size2D{3, 3}));

  const auto rectangle =
      std::dynamic_pointer_cast<const RectangleDrawable>(RectangleFactory().create({10, 20}, kPaint));
  ASSERT_TRUE(rectangle);
  EXPECT_EQ(rectangle->getSize(), (Size2D{3, 3}));

  // The casts give both pointers one type, which the braced list needs.
  for (const auto& shape : {std::static_pointer_cast<const ObjectDrawable>(line),
                            std::static_pointer_cast<const ObjectDrawable>(rectangle)}) {
    EXPECT_EQ(shape->position(), (Point2D{10, 20}));
    EXPECT_EQ(shape->rotationAngle(), 0);
    EXPECT_EQ(shape->scale(), 1);
    EXPECT_TRUE(shape->assists().empty());
    // A cast to a reference throws when the type does not match, so a result that is no shape
    // fails the test here.
    EXPECT_EQ(dynamic_cast<const ShapeDrawable&>(*shape).paint(), kPaint);
  }
}

}  // namespace
}  // namespace tessarel
