/*
 * Gives a path stroke its colour, which completePaint() writes into the paint it is handed; copies
 * along a new path keep colour and width.
 */
#include "canvas/src/controllers/drawables/free_style_drawable.h"

namespace tessarel {

FreeStyleDrawable::FreeStyleDrawable(PathPoints path, double strokeWidth, Color color)
    : PathDrawable(std::move(path), strokeWidth), color_(color) {}

std::shared_ptr<const FreeStyleDrawable> FreeStyleDrawable::copyWith(PathPoints path) const {
  return std::make_shared<const FreeStyleDrawable>(std::move(path), strokeWidth(), color_);
}

void FreeStyleDrawable::completePaint(Paint& paint) const { paint.color = color_; }

}  // namespace tessarel
