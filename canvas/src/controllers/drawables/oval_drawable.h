#pragma once

#include "canvas/src/controllers/drawables/sized_2d_drawable.h"

namespace tessarel {

// An ellipse inscribed in its scaled box.
class OvalDrawable final : public Sized2DShape<OvalDrawable> {
 public:
  OvalDrawable(Paint paint, Point2D position, Size2D size, double rotationAngle = 0, double scale = 1,
               ObjectDrawableAssists assists = {});

  void drawObject(cairo_t* cr, Size2D size) const override;
};

}  // namespace tessarel
