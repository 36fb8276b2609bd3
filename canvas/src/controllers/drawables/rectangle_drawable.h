#pragma once

#include "canvas/src/controllers/drawables/sized_2d_drawable.h"

namespace tessarel {

// A rectangle of its scaled box whose corners are rounded by a radius that does not scale.
class RectangleDrawable final : public Sized2DShape<RectangleDrawable> {
 public:
  static constexpr double kCornerRadius = 5.0;

  // Without a paint, the shapes' default paint.
  RectangleDrawable(std::optional<Paint> paint, Point2D position, Size2D size, double rotationAngle = 0,
                    double scale = 1, ObjectDrawableAssists assists = {});

  void drawObject(cairo_t* cr, Size2D size) const override;
};

}  // namespace tessarel
