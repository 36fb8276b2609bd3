/*
 * Walks the list from its end and turns the pointer back by each object's angle, so that an
 * upright box test is enough.
 */
#include "canvas/src/controllers/helpers/object_hit_test.h"

#include <cmath>

namespace tessarel {

std::shared_ptr<const ObjectDrawable> hitTestObjectDrawables(const DrawableList& drawables, Point2D point,
                                                             double margin, double maxWidth) {
  for (auto it = drawables.rbegin(); it != drawables.rend(); ++it) {
    const auto* object = dynamic_cast<const ObjectDrawable*>(it->get());
    if (!object) continue;
    // The point in the object's own unrotated frame, relative to the box's top-left corner.
    const Size2D size = object->getSize(maxWidth);
    const double dx = point.x - object->position().x;
    const double dy = point.y - object->position().y;
    const double cosine = std::cos(object->rotationAngle());
    const double sine = std::sin(object->rotationAngle());
    // For a 40 by 20 object centred at (100, 100), a quarter turn and no margin, the point (100,
    // 115) gives x = 35 and y = 10: a hit, though the unturned box ends at 110.
    const double x = dx * cosine + dy * sine + size.width / 2 + margin;
    const double y = -dx * sine + dy * cosine + size.height / 2 + margin;
    if (x >= 0 && y >= 0 && x < size.width + 2 * margin && y < size.height + 2 * margin) {
      return std::static_pointer_cast<const ObjectDrawable>(*it);
    }
  }
  return nullptr;
}

}  // namespace tessarel
