/*
 * Holds what object drawables share: position, rotation, a scale with a lower limit, and assist
 * lines. draw() paints the assists first and then calls the subclass's drawObject() under a
 * rotation about the position. Subclasses therefore draw unrotated, in canvas coordinates.
 */
#include "canvas/src/controllers/drawables/object_drawable.h"

#include <array>
#include <cmath>

#include "shared/src/models/model_text.h"

namespace tessarel {

std::string toString(ObjectDrawableAssist assist) {
  constexpr std::array<std::string_view, 3> kNames{"horizontal", "vertical", "rotation"};
  // The enumerator's value is the index, so the names must stay in the order of the enumerators.
  return memberText("ObjectDrawableAssist", kNames[static_cast<std::size_t>(assist)]);
}

ObjectDrawable::ObjectDrawable(Point2D position, double rotationAngle, double scale, ObjectDrawableAssists assists)
    : position_(position), rotationAngle_(rotationAngle), scale_(clampScale(scale)), assists_(std::move(assists)) {}

double ObjectDrawable::clampScale(double scale) { return scale < kMinScale ? kMinScale : scale; }

const Paint& ObjectDrawable::defaultAssistPaint() {
  static const Paint paint{.color = Color{0xFF2196F3}, .strokeWidth = 1.5};
  return paint;
}

const Paint& ObjectDrawable::defaultRotationAssistPaint() {
  static const Paint paint{.color = Color{0xFFE91E63}, .strokeWidth = 1.5};
  return paint;
}

void ObjectDrawable::draw(cairo_t* cr, Size2D size) const {
  // Painted before the transform, because the assists are in canvas coordinates, and so beneath
  // the object.
  drawAssists(cr, size);
  cairo_save(cr);
  // Cairo applies the last transform to a point first: move the position to the origin, turn, move
  // back. With the position at (50, 50) and a quarter turn, (60, 50) lands on (50, 60).
  cairo_translate(cr, position_.x, position_.y);
  cairo_rotate(cr, rotationAngle_);
  cairo_translate(cr, -position_.x, -position_.y);
  drawObject(cr, size);
  cairo_restore(cr);
}

void ObjectDrawable::drawAssists(cairo_t* cr, Size2D size) const {
  if (assists_.contains(ObjectDrawableAssist::rotation)) {
    const auto points = calculateBoxIntersections(position_, size, std::tan(rotationAngle_));
    if (points.size() == 2) paintLine(cr, points[0], points[1], defaultRotationAssistPaint());
  }
  if (assists_.contains(ObjectDrawableAssist::horizontal)) {
    paintLine(cr, {0, position_.y}, {size.width, position_.y}, defaultAssistPaint());
  }
  if (assists_.contains(ObjectDrawableAssist::vertical)) {
    paintLine(cr, {position_.x, 0}, {position_.x, size.height}, defaultAssistPaint());
  }
}

std::vector<Point2D> ObjectDrawable::calculateBoxIntersections(Point2D point, Size2D size, double slope) {
  // Comparisons with a value that is not a number are false, which keeps such candidates out.
  const auto within = [](double value, double limit) { return value >= 0 && value <= limit; };
  std::vector<Point2D> points;
  // The edges are tried in the order top, bottom, left, right. Through (50, 40) with slope 1 in a
  // 100 by 80 area, the top gives (10, 0) and the bottom (90, 80), while the sides give y -10 and
  // 90, both outside. A slope of 0 divides to infinity or not a number here, leaving the two
  // sides.
  if (const double x = point.x - point.y / slope; within(x, size.width)) points.push_back({x, 0});
  if (const double x = (size.height - point.y) / slope + point.x; within(x, size.width)) {
    points.push_back({x, size.height});
  }
  if (const double y = point.y - slope * point.x; within(y, size.height)) points.push_back({0, y});
  if (const double y = slope * (size.width - point.x) + point.y; within(y, size.height)) {
    points.push_back({size.width, y});
  }
  return points;
}

}  // namespace tessarel
