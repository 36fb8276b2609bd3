/*
 * Builds a rectangle that is still a point at `position`; the paint passed in replaces the shapes'
 * default one.
 */
#include "canvas/src/controllers/factories/rectangle_factory.h"

#include "canvas/src/controllers/drawables/rectangle_drawable.h"

namespace tessarel {

std::shared_ptr<const ObjectDrawable> RectangleFactory::create(Point2D position, const Paint& paint) const {
  return std::make_shared<const RectangleDrawable>(paint, position, Size2D{0, 0});
}

}  // namespace tessarel
