/*
 * Turns a start point and a paint into a LineDrawable of zero extent, shared as const.
 */
#include "canvas/src/controllers/factories/line_factory.h"

#include "canvas/src/controllers/drawables/line_drawable.h"

namespace tessarel {

std::shared_ptr<const ObjectDrawable> LineFactory::create(Point2D position, const Paint& paint) const {
  return std::make_shared<const LineDrawable>(position, 0, paint);
}

}  // namespace tessarel
