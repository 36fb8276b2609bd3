/*
 * Paints onto an off-screen surface and reads single pixels back to see which layers survive an
 * eraser, then checks by object identity when a repaint is due. The surface is filled with a photo
 * colour beforehand, so a pixel that Painter leaves alone, or erases where there is no background,
 * shows that colour.
 */
#include "canvas/src/controllers/painter.h"

#include <gtest/gtest.h>

#include "canvas/src/controllers/drawables/erase_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "tests/canvas/src/canvas_test_surface.h"

namespace tessarel {
namespace {

constexpr std::uint32_t kPhoto = 0xFF336699;
constexpr std::uint32_t kStroke = 0xFFFF0000;
constexpr std::uint32_t kBackground = 0xFF00FF00;

// No background kind exists in the product; this one paints the left half of the canvas.
class HalfBackground final : public BackgroundDrawable {
 public:
  void draw(cairo_t* cr, Size2D size) const override {
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, 0, 0, size.width / 2, size.height);
    cairo_fill(cr);
  }
};

DrawablePtr horizontalStroke() {
  return std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{5, 10}, {75, 10}}, 6, Color{kStroke});
}

DrawablePtr verticalEraser(double x) {
  return std::make_shared<const EraseDrawable>(std::vector<Point2D>{{x, 0}, {x, 20}}, 6);
}

TEST(PainterTest, AnEraserClearsEarlierDrawablesButNeitherThePhotoBeneathNorTheBackground) {
  test::CanvasTestSurface surface(80, 20);
  surface.fill(kPhoto);
  const DrawablePtr early = horizontalStroke();
  // With widths of 6 the erasers clear x 17 to 23 and 57 to 63, one over the half with a
  // background and one over the bare half. The last stroke, 2 wide, covers only x 59 to 61, so
  // pixel 58 lies in the erased strip beside it.
  const DrawableList drawables{
      early, verticalEraser(20), verticalEraser(60),
      std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{60, 2}, {60, 18}}, 2, Color{kStroke})};
  Painter(std::make_shared<const HalfBackground>(), drawables).paint(surface.cr(), surface.size());
  EXPECT_EQ(surface.pixel(10, 10), kStroke);
  EXPECT_EQ(surface.pixel(20, 10), kBackground) << "the stroke is gone, the background stays";
  EXPECT_EQ(surface.pixel(58, 10), kPhoto) << "the stroke is gone, the photo stays";
  EXPECT_EQ(surface.pixel(60, 15), kStroke) << "what comes after the eraser is painted";
  EXPECT_EQ(surface.pixel(70, 3), kPhoto);
}

TEST(PainterTest, ARepaintIsNeededOnlyWhenTheDrawablesOrTheBackgroundAreOtherObjects) {
  const DrawablePtr a = horizontalStroke(), b = horizontalStroke();
  const auto background = std::make_shared<const HalfBackground>();
  const Painter painter(background, {a, b});
  // The new painter is asked about the old one; a list rebuilt from the same two objects needs no
  // repaint.
  EXPECT_FALSE(Painter(background, {a, b}).shouldRepaint(&painter));
  EXPECT_TRUE(Painter(background, {a, horizontalStroke()}).shouldRepaint(&painter)) << "a copy is another object";
  EXPECT_TRUE(Painter(background, {b, a}).shouldRepaint(&painter));
  EXPECT_TRUE(Painter(nullptr, {a, b}).shouldRepaint(&painter));
  EXPECT_TRUE(Painter(background, {a, b}).shouldRepaint(nullptr));
}

}  // namespace
}  // namespace tessarel
