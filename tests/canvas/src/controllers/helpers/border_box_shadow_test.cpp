#include "canvas/src/controllers/helpers/border_box_shadow.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

TEST(BorderBoxShadowTest, ThePaintBlursWithTheBorderStyleAndASigmaFromTheRadius) {
  const struct {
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

}  // namespace
}  // namespace tessarel
