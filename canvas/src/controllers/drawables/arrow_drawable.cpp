/*
 * Paints and measures an arrow centred on its position, laid out along the x axis; the rotation
 * comes from ObjectDrawable::draw(). That call does not scale, so the length is multiplied by the
 * scale here.
 */
#include "canvas/src/controllers/drawables/arrow_drawable.h"

#include <algorithm>

namespace tessarel {

ArrowDrawable::ArrowDrawable(Paint paint, Point2D position, double length, double rotationAngle, double scale,
                             ObjectDrawableAssists assists)
    : Sized1DDrawable(position, rotationAngle, scale, std::move(assists), length), paint_(std::move(paint)) {}

void ArrowDrawable::drawObject(cairo_t* cr, Size2D) const {
  const double head = arrowHeadSize();
  const double start = position().x - length() / 2 * scale();
  // The shaft stops where the head begins: at x 50 with length 40, scale 1 and stroke width 2, it
  // runs from 30 to 64 and the tip is at 70.
  const double base = position().x + length() / 2 * scale() - head;
  const double y = position().y;
  if (base - start > 0) paintLine(cr, {start, y}, {base, y}, paint_);
  cairo_move_to(cr, base + head, y);
  cairo_line_to(cr, base, y - head / 2);
  cairo_line_to(cr, base, y + head / 2);
  cairo_close_path(cr);
  paintPath(cr, paint_.copyWith({}, PaintStyle::fill));
}

Size2D ArrowDrawable::getSize(double) const {
  const double stroke = paint_.strokeWidth;
  // The same arrow measures 42 by 8. The lower bound of 0 keeps a negative length from giving a
  // negative size.
  return {std::max(length() * scale() + stroke, 0.0), std::max(2 * (arrowHeadSize() / 2 + stroke / 2), 0.0)};
}

std::shared_ptr<const ArrowDrawable> ArrowDrawable::copyWith(const Changes& changes) const {
  return std::make_shared<const ArrowDrawable>(
      changes.paint.value_or(paint_), changes.position.value_or(position()), changes.length.value_or(length()),
      changes.rotation.value_or(rotationAngle()), changes.scale.value_or(scale()), changes.assists.value_or(assists()));
}

std::shared_ptr<const ObjectDrawable> ArrowDrawable::copyObject(const ObjectDrawable::Changes& changes) const {
  // Lets a caller that knows only ObjectDrawable change an arrow and get an arrow back.
  return copyWith(commonChanges<Changes>(changes));
}

}  // namespace tessarel
