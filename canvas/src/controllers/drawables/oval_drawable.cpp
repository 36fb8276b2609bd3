/*
 * Paints an ellipse as one closed cairo path of four cubic curves, centred on the object's
 * position, and hands that path to paintPath together with the shape's own paint.
 */
#include "canvas/src/controllers/drawables/oval_drawable.h"

namespace tessarel {

namespace {

// Four cubic quarter arcs; unlike a scaled circle this stays a valid path when a side is 0.
void ellipsePath(cairo_t* cr, Point2D centre, double radiusX, double radiusY) {
  // How far a control point lies from its axis point, as a share of the radius, for a cubic to
  // follow a quarter circle: a radius of 100 puts it 55.2 away.
  constexpr double kKappa = 0.5522847498307936;
  const double kx = radiusX * kKappa;
  const double ky = radiusY * kKappa;
  const double x = centre.x;
  const double y = centre.y;
  cairo_move_to(cr, x + radiusX, y);
  cairo_curve_to(cr, x + radiusX, y + ky, x + kx, y + radiusY, x, y + radiusY);
  cairo_curve_to(cr, x - kx, y + radiusY, x - radiusX, y + ky, x - radiusX, y);
  cairo_curve_to(cr, x - radiusX, y - ky, x - kx, y - radiusY, x, y - radiusY);
  cairo_curve_to(cr, x + kx, y - radiusY, x + radiusX, y - ky, x + radiusX, y);
  cairo_close_path(cr);
}

}  // namespace

OvalDrawable::OvalDrawable(Paint paint, Point2D position, Size2D size, double rotationAngle, double scale,
                           ObjectDrawableAssists assists)
    : Sized2DShape(std::move(paint), position, size, rotationAngle, scale, std::move(assists)) {}

void OvalDrawable::drawObject(cairo_t* cr, Size2D) const {
  // A 40 by 20 box at scale 2 gives radii 40 and 20. A negative side mirrors the path and leaves
  // the same outline.
  ellipsePath(cr, position(), size().width * scale() / 2, size().height * scale() / 2);
  paintPath(cr, paint());
}

}  // namespace tessarel
