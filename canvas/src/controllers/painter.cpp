/*
 * Draws the background directly, then composites the drawables as one group.
 */
#include "canvas/src/controllers/painter.h"

namespace tessarel {

void Painter::paint(cairo_t* cr, Size2D size) const {
  if (background_) background_->draw(cr, size);
  cairo_save(cr);
  cairo_push_group(cr);
  for (const DrawablePtr& drawable : drawables_) drawable->draw(cr, size);
  cairo_pop_group_to_source(cr);
  // The caller's operator may differ; OVER keeps the background wherever the group is transparent.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
  cairo_restore(cr);
}

bool Painter::shouldRepaint(const Painter* previous) const {
  return !previous || previous->background_ != background_ || previous->drawables_ != drawables_;
}

}  // namespace tessarel
