#include "canvas/src/controllers/drawables/rectangle_drawable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessarel {

RectangleDrawable::RectangleDrawable(std::optional<Paint> paint, Point2D position, Size2D size, double rotationAngle,
                                     double scale, ObjectDrawableAssists assists)
    : Sized2DShape(paint.value_or(defaultPaint()), position, size, rotationAngle, scale, std::move(assists)) {}

void RectangleDrawable::drawObject(cairo_t* cr, Size2D) const {
  // A box dragged out up or left is painted as the same box with positive sides; corners shrink to fit a side
  // shorter than two radii.
  const double width = std::abs(size().width * scale());
  const double height = std::abs(size().height * scale());
  const double radius = std::min({kCornerRadius, width / 2, height / 2});
  const double left = position().x - width / 2;
  const double top = position().y - height / 2;
  const double right = left + width;
  const double bottom = top + height;
  constexpr double kQuarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, right - radius, top + radius, radius, -kQuarter, 0);
  cairo_arc(cr, right - radius, bottom - radius, radius, 0, kQuarter);
  cairo_arc(cr, left + radius, bottom - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cr, left + radius, top + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
  paintPath(cr, paint());
}

}  // namespace tessarel
