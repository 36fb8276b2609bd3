/*
 * Turns a paint into cairo context state and draws with it: paintPath and paintLine wrap usePaint
 * in a save and restore, whereas usePaint called alone leaves its changes on the context.
 */
#include "canvas/src/extensions/paint.h"

namespace tessarel {

namespace {

cairo_line_cap_t cairoCap(StrokeCap cap) {
  switch (cap) {
    case StrokeCap::round:
      return CAIRO_LINE_CAP_ROUND;
    case StrokeCap::square:
      return CAIRO_LINE_CAP_SQUARE;
    default:
      return CAIRO_LINE_CAP_BUTT;
  }
}

cairo_line_join_t cairoJoin(StrokeJoin join) {
  switch (join) {
    case StrokeJoin::round:
      return CAIRO_LINE_JOIN_ROUND;
    case StrokeJoin::bevel:
      return CAIRO_LINE_JOIN_BEVEL;
    default:
      return CAIRO_LINE_JOIN_MITER;
  }
}

}  // namespace

Paint Paint::copyWith(std::optional<double> strokeWidth, std::optional<PaintStyle> style) const {
  Paint copy = *this;
  // The optional is tested, not its number, so a given width of 0 is applied.
  if (strokeWidth) copy.strokeWidth = *strokeWidth;
  if (style) copy.style = *style;
  return copy;
}

void usePaint(cairo_t* cr, const Paint& paint) {
  // Cairo takes channels from 0 to 1, so a red of 51 becomes 0.2.
  cairo_set_source_rgba(cr, paint.color.red() / 255.0, paint.color.green() / 255.0, paint.color.blue() / 255.0,
                        paint.color.opacity());
  cairo_set_operator(cr, paint.blendMode == BlendMode::clear ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr, paint.isAntiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, paint.strokeWidth);
  cairo_set_line_cap(cr, cairoCap(paint.strokeCap));
  cairo_set_line_join(cr, cairoJoin(paint.strokeJoin));
  // At the default limit of 4, miter corners sharper than about 29 degrees are drawn as bevels.
  cairo_set_miter_limit(cr, paint.strokeMiterLimit);
}

void paintPath(cairo_t* cr, const Paint& paint) {
  // The path is not part of the saved state, so it survives the save.
  cairo_save(cr);
  usePaint(cr, paint);
  if (paint.style == PaintStyle::fill) {
    cairo_fill(cr);
  } else {
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void paintLine(cairo_t* cr, Point2D from, Point2D to, const Paint& paint) {
  cairo_save(cr);
  usePaint(cr, paint);
  // This starts a new sub-path without dropping an earlier one, so the context should come without
  // a pending path, which would be stroked too.
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace tessarel
