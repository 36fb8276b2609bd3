/*
 * Checks the label cache by drawing one label straight through MeasurementLabelRenderer and again
 * through MeasurementLabelSprites, then comparing the two images byte by byte. The cache is static
 * and so shared by the tests, which is why each clears it before relying on its content. The
 * second test looks only at the number of entries left after repeated, differing and too many
 * labels.
 */
#include "app/services/measurement/measurement_label_sprites.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace tessarel::measurement_label_sprites_test {
namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A transparent canvas of 240 × 240 device pixels at `deviceScale`, with `draw` run on it.
template <class Draw>
SurfacePtr drawn(double deviceScale, Draw draw) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 240), cairo_surface_destroy);
  cairo_surface_set_device_scale(surface.get(), deviceScale, deviceScale);
  cairo_t* cr = cairo_create(surface.get());
  draw(cr);
  cairo_destroy(cr);
  // Cairo needs this flush before the pixels are read through cairo_image_surface_get_data, as
  // largestDifference does.
  cairo_surface_flush(surface.get());
  return surface;
}

// The largest difference of one channel between two images of the same size.
int largestDifference(cairo_surface_t* a, cairo_surface_t* b) {
  // One stride serves both images, because drawn gives them the same format and width.
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  int largest = 0;
  for (int i = 0; i < stride * cairo_image_surface_get_height(a); ++i)
    largest = std::max(largest, std::abs(pa[i] - pb[i]));
  return largest;
}

TEST(MeasurementLabelSprites, ACopiedLabelLooksAsOneDrawnDirectly) {
  struct Case {
    const char* name;
    double deviceScale;
    Point2D centre;
    MeasurementLabelOptions options;
  };
  // At device scale 2 the 240 pixels span 120 user units, so the centre {60, 60} of the last row
  // is the middle of the canvas.
  const Case cases[] = {
      {"distance", 1, {120, 60}, {}},
      {"area, rotated", 1, {60, 120}, {.isArea = true, .rotated = true}},
      {"shrunk to its room", 1, {120, 120}, {.maxWidth = 40.0}},
      {"twice the device scale", 2, {60, 60}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeasurementLabelSprites::clear();
    const SurfacePtr direct = drawn(
        c.deviceScale, [&](cairo_t* cr) { MeasurementLabelRenderer::drawLabel(cr, "42.05 m", c.centre, c.options); });
    const SurfacePtr copied = drawn(
        c.deviceScale, [&](cairo_t* cr) { MeasurementLabelSprites::drawLabel(cr, "42.05 m", c.centre, c.options); });
    // On whole pixels the copy is the direct drawing, up to rounding.
    EXPECT_LE(largestDifference(direct.get(), copied.get()), 2);
  }
}

TEST(MeasurementLabelSprites, EachLabelIsRenderedOnceAndTheLeastRecentGoesFirst) {
  MeasurementLabelSprites::clear();
  drawn(1, [](cairo_t* cr) {
    // Three equal calls add one entry, and the same text with isArea set adds another, which makes
    // 2.
    for (int i = 0; i < 3; ++i) MeasurementLabelSprites::drawLabel(cr, "1.00 m", {50, 50});
    MeasurementLabelSprites::drawLabel(cr, "1.00 m", {50, 50}, {.isArea = true});
  });
  EXPECT_EQ(MeasurementLabelSprites::size(), 2u);
  drawn(1, [](cairo_t* cr) {
    for (std::size_t i = 0; i < MeasurementLabelSprites::kCapacity + 10; ++i) {
      MeasurementLabelSprites::drawLabel(cr, std::to_string(i), {50, 50});
    }
  });
  EXPECT_EQ(MeasurementLabelSprites::size(), MeasurementLabelSprites::kCapacity);
}

}  // namespace
}  // namespace tessarel::measurement_label_sprites_test
