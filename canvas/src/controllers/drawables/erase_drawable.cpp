#include "canvas/src/controllers/drawables/erase_drawable.h"

namespace tessarel {

EraseDrawable::EraseDrawable(std::vector<Point2D> path, double strokeWidth)
    : PathDrawable(std::move(path), strokeWidth) {}

void EraseDrawable::completePaint(Paint& paint) const { paint.blendMode = BlendMode::clear; }

}  // namespace tessarel
