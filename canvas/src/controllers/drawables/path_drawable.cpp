#include "canvas/src/controllers/drawables/path_drawable.h"

namespace tessarel {

PathDrawable::PathDrawable(PathPoints path, double strokeWidth) : path_(std::move(path)), strokeWidth_(strokeWidth) {}

void PathDrawable::draw(cairo_t* cr, Size2D) const {
  if (path_.empty()) return;
  // The zero-length first segment is what gives a one-point stroke its dot.
  cairo_move_to(cr, path_.front().x, path_.front().y);
  for (const Point2D& point : path_) cairo_line_to(cr, point.x, point.y);
  Paint paint{.strokeWidth = strokeWidth_,
              .style = PaintStyle::stroke,
              .strokeCap = StrokeCap::round,
              .strokeJoin = StrokeJoin::round};
  completePaint(paint);
  paintPath(cr, paint);
}

}  // namespace tessarel
