/*
 * Puts rectangles behind the ShapeFactory interface, so a caller can start one without naming the
 * drawable's class.
 */
#pragma once

#include "canvas/src/controllers/factories/shape_factory.h"

namespace tessarel {

class RectangleFactory final : public ShapeFactory {
 public:
  // A RectangleDrawable of size (0, 0).
  [[nodiscard]] std::shared_ptr<const ObjectDrawable> create(Point2D position, const Paint& paint) const override;
};

}  // namespace tessarel
