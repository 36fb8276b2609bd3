/*
 * Paints the members in list order, so later ones cover earlier ones.
 */
#include "canvas/src/controllers/drawables/grouped_drawable.h"

namespace tessarel {

void GroupedDrawable::draw(cairo_t* cr, Size2D size) const {
  for (const DrawablePtr& drawable : drawables_) drawable->draw(cr, size);
}

}  // namespace tessarel
