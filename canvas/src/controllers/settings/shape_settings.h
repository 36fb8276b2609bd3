#pragma once

#include <memory>
#include <optional>

#include "canvas/src/extensions/paint.h"

namespace tessarel {

class ShapeFactory;

struct ShapeSettings {
  // When set, a drag on the canvas creates a new shape with it.
  std::shared_ptr<const ShapeFactory> factory;
  // Given to every shape the factory creates.
  Paint paint;

  // The same paint with another factory: not given keeps the current one, given as null clears it.
  [[nodiscard]] ShapeSettings copyWith(std::optional<std::shared_ptr<const ShapeFactory>> factory = {}) const;
};

}  // namespace tessarel
