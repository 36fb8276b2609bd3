/*
 * Checks how a paint is copied and how it drives cairo, first through the context's state and then
 * through the pixels of drawn paths and lines.
 */
#include "canvas/src/extensions/paint.h"

#include <gtest/gtest.h>

#include "tests/canvas/src/canvas_test_surface.h"

namespace tessarel {
namespace {

const Paint kBlurred{.color = Color{0x80102030},
                     .strokeWidth = 4,
                     .style = PaintStyle::stroke,
                     .strokeCap = StrokeCap::square,
                     .strokeJoin = StrokeJoin::bevel,
                     .strokeMiterLimit = 7,
                     .blendMode = BlendMode::clear,
                     .isAntiAlias = false,
                     .maskFilter = MaskFilter{.style = BlurStyle::outer, .sigma = 1.5}};

TEST(PaintTest, ACopyCarriesEveryPropertyAndReplacesOnlyWhatItIsGiven) {
  // Compares whole paints, so a property the copy failed to carry shows up as a difference from
  // the value set above.
  EXPECT_EQ(kBlurred.copyWith(), kBlurred);

  Paint expected = kBlurred;
  expected.strokeWidth = 9;
  EXPECT_EQ(kBlurred.copyWith(9.0), expected);
  expected.style = PaintStyle::fill;
  EXPECT_EQ(kBlurred.copyWith(9.0, PaintStyle::fill), expected);
  expected.strokeWidth = 4;
  // The empty first argument means no width is given, so only the style changes. The width is 4
  // again and not the 9 used before, because each copy starts from kBlurred itself.
  EXPECT_EQ(kBlurred.copyWith({}, PaintStyle::fill), expected);
  EXPECT_EQ(kBlurred.strokeWidth, 4) << "the copied paint stays as it was";
}

TEST(PaintTest, CairoStrokesWithThePaintsProperties) {
  test::CanvasTestSurface surface(4, 4);
  // Nothing is drawn here; the surface only provides a context whose settings are read back.
  usePaint(surface.cr(), kBlurred);
  EXPECT_EQ(cairo_get_line_width(surface.cr()), 4);
  EXPECT_EQ(cairo_get_line_cap(surface.cr()), CAIRO_LINE_CAP_SQUARE);
  EXPECT_EQ(cairo_get_line_join(surface.cr()), CAIRO_LINE_JOIN_BEVEL);
  EXPECT_EQ(cairo_get_miter_limit(surface.cr()), 7);
  EXPECT_EQ(cairo_get_operator(surface.cr()), CAIRO_OPERATOR_CLEAR);
  EXPECT_EQ(cairo_get_antialias(surface.cr()), CAIRO_ANTIALIAS_NONE);
}

TEST(PaintTest, TheStyleDecidesBetweenFillingAndStrokingAPathButALineIsAlwaysStroked) {
  test::CanvasTestSurface surface(40, 20);
  const Paint red{.color = Color{0xFFFF0000}, .strokeWidth = 2};
  cairo_rectangle(surface.cr(), 2, 2, 16, 16);
  paintPath(surface.cr(), red);
  cairo_rectangle(surface.cr(), 22, 2, 16, 16);
  paintPath(surface.cr(), red.copyWith({}, PaintStyle::stroke));
  EXPECT_EQ(surface.pixel(10, 10), 0xFFFF0000u) << "filled";
  // The outline is 2 wide around the edge at x 22, covering 21 to 23, so the middle of the box
  // keeps the surface's transparent 0.
  EXPECT_EQ(surface.pixel(30, 10), 0u) << "only outlined";
  EXPECT_EQ(surface.pixel(22, 10), 0xFFFF0000u);

  test::CanvasTestSurface lines(20, 20);
  // The same paint filled the first rectangle, yet the line must show: filling a lone line would
  // leave nothing, as it encloses no area.
  paintLine(lines.cr(), {0, 10}, {20, 10}, red);
  EXPECT_EQ(lines.pixel(10, 10), 0xFFFF0000u);
}

}  // namespace
}  // namespace tessarel
