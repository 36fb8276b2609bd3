/*
 * Measures and paints real text, so expectations are ranges instead of exact sizes, which depend
 * on the installed fonts. Sizes are compared with each other, scaled against unscaled and wrapped
 * against unwrapped, and the painting test scans the surface for the area the glyphs cover.
 */
#include "canvas/src/controllers/drawables/text_drawable.h"

#include <gtest/gtest.h>

#include "tests/canvas/src/canvas_test_surface.h"

namespace tessarel {
namespace {

const TextStyle kStyle{.fontSize = 20, .fontWeight = 700, .color = Color{0xFF0000FF}};

TEST(TextDrawableTest, TheTextGrowsWithItsScale) {
  const TextDrawable text({0, 0}, kStyle, "Wall");
  const Size2D size = text.getSize();
  EXPECT_GT(size.width, 20);
  EXPECT_GT(size.height, 15);
  const Size2D doubled = text.copyWith({.scale = 2.0})->getSize();
  // A tenth of the size is allowed because glyph metrics need not scale exactly.
  EXPECT_NEAR(doubled.width, 2 * size.width, 0.1 * size.width);
  EXPECT_NEAR(doubled.height, 2 * size.height, 0.1 * size.height);
}

TEST(TextDrawableTest, AWidthLimitWrapsTheTextOntoMoreLines) {
  const TextDrawable text({0, 0}, kStyle, "north wall south wall");
  const Size2D unlimited = text.getSize();
  // Half the one-line width forces at least two lines, so the height should about double; the
  // factor 0.9 leaves room for rounding.
  const Size2D limited = text.getSize(unlimited.width / 2);
  EXPECT_LE(limited.width, unlimited.width / 2);
  EXPECT_GE(limited.height, 2 * unlimited.height * 0.9);
  EXPECT_EQ(text.getSize(), unlimited) << "the limit of one query does not stay";
}

TEST(TextDrawableTest, TheTextIsPaintedCentredOnItsPosition) {
  test::CanvasTestSurface surface(200, 100);
  const TextDrawable text({100, 50}, kStyle, "MMMM");
  text.draw(surface.cr(), surface.size());
  const Size2D size = text.getSize();
  // The bounds start inverted, so the first painted pixel sets them all, and right stays -1 if
  // nothing was painted.
  int left = 200, right = -1, top = 100, bottom = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Skips blank pixels and the faint edges of antialiased glyphs, which would blur the
      // measured bounds.
      if (surface.alpha(x, y) < 128) continue;
      EXPECT_EQ(surface.pixel(x, y) & 0xFFFFFF, 0x0000FFu);
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "something was painted";
  EXPECT_NEAR((left + right) / 2.0, 100, 3);
  // Capitals do not fill the line box evenly above and below, so the vertical tolerance is wider
  // and follows the text height.
  EXPECT_NEAR((top + bottom) / 2.0, 50, size.height / 4);
  EXPECT_LE(right - left, size.width);
}

}  // namespace
}  // namespace tessarel
