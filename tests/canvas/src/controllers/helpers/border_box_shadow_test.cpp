/*
 * Checks how a box shadow turns its radius into a blur and what that blur paints. The first test
 * looks at the paint's mask filter; the others paint black shadows on a cairo surface and compare
 * alpha values inside, at and beyond the box edges. Transformations set on the context before
 * painting must affect the shape and the blur alike.
 */
#include "canvas/src/controllers/helpers/border_box_shadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/canvas/src/canvas_test_surface.h"

namespace tessarel {
namespace {

TEST(BorderBoxShadowTest, ThePaintBlursWithTheBorderStyleAndASigmaFromTheRadius) {
  const struct {
    // A positive radius gives a sigma of radius * 0.57735 + 0.5, so 2 gives 1.1547 + 0.5 = 1.6547.
    // Zero and negative radii give 0, without the added half.
    double radius;
    double sigma;
  } cases[] = {{0, 0}, {-1, 0}, {1, 1.07735}, {2, 1.6547}, {10, 6.2735}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    BorderBoxShadow shadow;
    shadow.color = Color{0x80000000};
    shadow.blurRadius = c.radius;
    shadow.borderBlurStyle = BlurStyle::outer;
    const Paint paint = shadow.toPaint();
    EXPECT_EQ(paint.color, Color{0x80000000});
    ASSERT_TRUE(paint.maskFilter);
    EXPECT_EQ(paint.maskFilter->style, BlurStyle::outer);
    EXPECT_NEAR(paint.maskFilter->sigma, c.sigma, 1e-12);
  }
}

BorderBoxShadow blackShadow(double radius, BlurStyle style) {
  BorderBoxShadow shadow;
  shadow.color = kBlack;
  shadow.blurRadius = radius;
  shadow.borderBlurStyle = style;
  return shadow;
}

TEST(BorderBoxShadowTest, AnOuterShadowIsBlurredOutsideTheBoxAndLeavesItsInsideClear) {
  test::CanvasTestSurface surface(100, 100);
  // Radius 2 has a sigma of about 1.65, so three sigmas reach about 5 pixels out from the left
  // edge at 30, to about 25. Pixel 27 is still tinted and pixel 20 is not.
  blackShadow(2, BlurStyle::outer).paint(surface.cr(), {30, 30, 70, 70});
  EXPECT_EQ(surface.alpha(50, 50), 0u) << "inside";
  EXPECT_EQ(surface.alpha(31, 50), 0u) << "just inside the left edge";
  EXPECT_GT(surface.alpha(29, 50), surface.alpha(27, 50)) << "fading outwards";
  EXPECT_GT(surface.alpha(27, 50), 0u);
  EXPECT_EQ(surface.alpha(20, 50), 0u) << "beyond three sigmas";
  EXPECT_EQ(surface.pixel(29, 50) & 0xFFFFFF, 0u) << "black";
}

TEST(BorderBoxShadowTest, ANormalShadowFillsTheBoxAndBlursItsEdgesBothWays) {
  test::CanvasTestSurface surface(100, 100);
  blackShadow(2, BlurStyle::normal).paint(surface.cr(), {30, 30, 70, 70});
  EXPECT_EQ(surface.alpha(50, 50), 255u);
  // The blur works on both sides of the edge at 30, so alpha rises inwards across it instead of
  // jumping.
  EXPECT_GT(surface.alpha(31, 50), surface.alpha(29, 50));
  EXPECT_GT(surface.alpha(29, 50), 0u);
}

TEST(BorderBoxShadowTest, TheBlurGrowsWithTheTransformationAsTheBoxDoes) {
  // The same shadow drawn at twice the size reaches twice as far, give or take the half pixel of the sigma.
  test::CanvasTestSurface once(200, 200), twice(200, 200);
  blackShadow(2, BlurStyle::outer).paint(once.cr(), {60, 60, 140, 140});
  // Doubling the context turns the box 30 to 70 into 60 to 140 on the surface, the same area as in
  // the first drawing. Any difference in reach then comes from the blur alone.
  cairo_scale(twice.cr(), 2, 2);
  blackShadow(2, BlurStyle::outer).paint(twice.cr(), {30, 30, 70, 70});
  const auto reach = [](const test::CanvasTestSurface& surface) {
    // Walks left from the box edge at 60 along the middle row until a pixel is blank; the distance
    // walked is the reach.
    int x = 60;
    while (x > 0 && surface.alpha(x - 1, 100) > 0) --x;
    return 60 - x;
  };
  EXPECT_GT(reach(twice), reach(once) * 3 / 2);
}

TEST(BorderBoxShadowTest, AnOvalShadowFollowsTheOvalAndATurnedBoxItsTurn) {
  test::CanvasTestSurface oval(100, 100);
  blackShadow(2, BlurStyle::normal).paint(oval.cr(), {30, 30, 70, 70}, true);
  EXPECT_EQ(oval.alpha(50, 50), 255u);
  // Pixel (32, 32) is about 24.7 from the centre, while the oval's radius is 20.
  EXPECT_EQ(oval.alpha(32, 32), 0u) << "the corner of the box lies outside the oval";

  test::CanvasTestSurface turned(100, 100);
  cairo_translate(turned.cr(), 50, 50);
  cairo_rotate(turned.cr(), std::numbers::pi / 4);
  // Radius 0 keeps the edges sharp. Turned by 45 degrees, the box reaches 14.1 above its centre,
  // up to about y = 36, so pixel (50, 39) is covered though the unturned box would start at 40.
  blackShadow(0, BlurStyle::normal).paint(turned.cr(), {-10, -10, 10, 10});
  EXPECT_EQ(turned.alpha(50, 39), 255u) << "near the corner turned up to the top";
  EXPECT_EQ(turned.alpha(38, 38), 0u);
}

}  // namespace
}  // namespace tessarel
