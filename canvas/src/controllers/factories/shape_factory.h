#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/object_drawable.h"

namespace tessarel {

// Creates the shape that a drag on the canvas starts, at the point where it starts. Factories are shared and
// immutable; settings hold them by identity.
class ShapeFactory {
 public:
  virtual ~ShapeFactory() = default;

  // A new shape of zero extent at `position`: an object drawable that is also a ShapeDrawable.
  [[nodiscard]] virtual std::shared_ptr<const ObjectDrawable> create(Point2D position, const Paint& paint) const = 0;
};

}  // namespace tessarel
