#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/object_drawable.h"

namespace tessarel {

// The object drawable that takes a pointer at `point`: the last in the list, so the topmost, whose hit box holds
// the point. A hit box is the object's size for `maxWidth` grown by `margin` on every side and turned with the
// object about its centre; its left and top edges count as inside, its right and bottom edges do not. Drawables
// that are no objects take no pointer. None when nothing is hit.
[[nodiscard]] std::shared_ptr<const ObjectDrawable> hitTestObjectDrawables(const DrawableList& drawables, Point2D point,
                                                                           double margin, double maxWidth);

}  // namespace tessarel
