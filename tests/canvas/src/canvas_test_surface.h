#pragma once

#include <cairo.h>
#include <cairomm/surface.h>

#include <cstdint>

#include "shared/src/models/geometry_2d.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

// A transparent image surface and a Cairo context on it, for painting the canvas without a window.
class CanvasTestSurface {
 public:
  CanvasTestSurface(int width, int height)
      : image_(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height)), cr_(cairo_create(image_->cobj())) {}
  ~CanvasTestSurface() { cairo_destroy(cr_); }
  CanvasTestSurface(const CanvasTestSurface&) = delete;
  CanvasTestSurface& operator=(const CanvasTestSurface&) = delete;

  [[nodiscard]] cairo_t* cr() const { return cr_; }
  [[nodiscard]] Size2D size() const { return {double(image_->get_width()), double(image_->get_height())}; }
  // 0xAARRGGBB, not premultiplied.
  [[nodiscard]] std::uint32_t pixel(int x, int y) const { return pixelAt(image_, x, y); }
  [[nodiscard]] std::uint32_t alpha(int x, int y) const { return pixel(x, y) >> 24; }

  // Fills the whole surface, as the photo beneath a canvas would.
  void fill(std::uint32_t argb) const {
    cairo_save(cr_);
    cairo_set_source_rgba(cr_, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }

 private:
  Cairo::RefPtr<Cairo::ImageSurface> image_;
  cairo_t* cr_;
};

}  // namespace tessarel::test
