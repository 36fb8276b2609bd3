/*
 * Paints and measures a straight line centred on its position. It is laid out along the x axis and
 * turned by ObjectDrawable::draw(), while the scale is applied here to the length and not to the
 * stroke width.
 */
#include "canvas/src/controllers/drawables/line_drawable.h"

#include <algorithm>

namespace tessarel {

LineDrawable::LineDrawable(Point2D position, double length, std::optional<Paint> paint, double rotationAngle,
                           double scale, ObjectDrawableAssists assists)
    : Sized1DDrawable(position, rotationAngle, scale, std::move(assists), length),
      paint_(paint.value_or(defaultPaint())) {}

void LineDrawable::drawObject(cairo_t* cr, Size2D) const {
  // Length 40 at scale 2 gives a half of 40, so a line at x 50 runs from 10 to 90.
  const double half = length() / 2 * scale();
  paintLine(cr, {position().x - half, position().y}, {position().x + half, position().y}, paint_);
}

Size2D LineDrawable::getSize(double) const {
  const double stroke = paint_.strokeWidth;
  // The stroke width is added once to the length, half for each end: length 40, scale 2 and stroke
  // width 2 measure 82 by 2.
  return {std::max(length() * scale() + stroke, 0.0), std::max(stroke, 0.0)};
}

std::shared_ptr<const LineDrawable> LineDrawable::copyWith(const Changes& changes) const {
  return std::make_shared<const LineDrawable>(changes.position.value_or(position()), changes.length.value_or(length()),
                                              paint_, changes.rotation.value_or(rotationAngle()),
                                              changes.scale.value_or(scale()), changes.assists.value_or(assists()));
}

std::shared_ptr<const ObjectDrawable> LineDrawable::copyObject(const ObjectDrawable::Changes& changes) const {
  return copyWith(commonChanges<Changes>(changes));
}

}  // namespace tessarel
