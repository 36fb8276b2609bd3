/*
 * Makes a path stroke erase by setting its blend mode to clear; copies along a new path keep the
 * stroke width.
 */
#include "canvas/src/controllers/drawables/erase_drawable.h"

namespace tessarel {

EraseDrawable::EraseDrawable(PathPoints path, double strokeWidth) : PathDrawable(std::move(path), strokeWidth) {}

std::shared_ptr<const EraseDrawable> EraseDrawable::copyWith(PathPoints path) const {
  return std::make_shared<const EraseDrawable>(std::move(path), strokeWidth());
}

void EraseDrawable::completePaint(Paint& paint) const { paint.blendMode = BlendMode::clear; }

}  // namespace tessarel
