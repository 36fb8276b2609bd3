/*
 * Checks which object a pointer position picks from a list of drawables. The hit area is the
 * object's box including its stroke, grown by a margin and turned with the object. The list is in
 * drawing order, so the last matching object wins, and freehand strokes are passed over.
 */
#include "canvas/src/controllers/helpers/object_hit_test.h"

#include <gtest/gtest.h>

#include <numbers>

#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"

namespace tessarel {
namespace {

const Paint kPaint{.strokeWidth = 2, .style = PaintStyle::stroke};

// A 20 × 10 rectangle whose box with the stroke is 22 × 12, centred on (50, 50).
std::shared_ptr<const RectangleDrawable> box(double rotation = 0) {
  return std::make_shared<const RectangleDrawable>(kPaint, Point2D{50, 50}, Size2D{20, 10}, rotation);
}

TEST(ObjectHitTestTest, TheBoxGrownByTheMarginTakesThePointerLeftAndTopEdgesIncluded) {
  const DrawableList drawables{box()};
  // Half the width 11 plus the margin 5 gives 16, so the area runs from x = 34, included, to x =
  // 66, excluded. Vertically 6 + 5 = 11 gives 39, included, to 61, excluded.
  const struct {
    Point2D point;
    bool hit;
  } cases[] = {
      {{50, 50}, true},         {{50 - 11 - 5, 50}, true}, {{50 + 11 + 5, 50}, false}, {{50 + 15.99, 50}, true},
      {{50, 50 - 6 - 5}, true}, {{50, 50 + 6 + 5}, false}, {{50, 50 + 10.99}, true},   {{50 - 16.01, 50}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(hitTestObjectDrawables(drawables, c.point, 5, 1000) != nullptr, c.hit);
  }
}

TEST(ObjectHitTestTest, TheBoxTurnsWithTheObject) {
  const DrawableList drawables{box(std::numbers::pi / 2)};
  // After the quarter turn the box covers x from 44 to 56 and y from 39 to 61. Unturned, both
  // answers would be the other way round.
  EXPECT_TRUE(hitTestObjectDrawables(drawables, {50, 60}, 0, 1000));
  EXPECT_FALSE(hitTestObjectDrawables(drawables, {58, 50}, 0, 1000));
}

TEST(ObjectHitTestTest, TheTopmostObjectWinsAndStrokesTakeNoPointer) {
  const auto below = box();
  const auto above = box();
  // The stroke is last and 40 wide over the tested point, so it would win if strokes were
  // considered.
  const DrawableList drawables{below, above,
                               std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{50, 50}}, 40, kBlack)};
  EXPECT_EQ(hitTestObjectDrawables(drawables, {50, 50}, 0, 1000), above);
  EXPECT_EQ(hitTestObjectDrawables(drawables, {0, 0}, 0, 1000), nullptr);
}

}  // namespace
}  // namespace tessarel
