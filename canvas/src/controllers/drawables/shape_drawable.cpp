/*
 * Keeps the default paint in a function-local static, built on the first call and returned by
 * reference.
 */
#include "canvas/src/controllers/drawables/shape_drawable.h"

namespace tessarel {

const Paint& ShapeDrawable::defaultPaint() {
  static const Paint paint{
      .color = kBlack, .strokeWidth = 2.0, .style = PaintStyle::stroke, .strokeCap = StrokeCap::round};
  return paint;
}

}  // namespace tessarel
