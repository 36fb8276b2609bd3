#pragma once

#include "canvas/src/extensions/paint.h"

namespace tessarel {

// What the four shapes (line, arrow, oval, rectangle) share beside being objects: the paint they are drawn with.
class ShapeDrawable {
 public:
  virtual ~ShapeDrawable() = default;

  [[nodiscard]] virtual const Paint& paint() const = 0;

  // Black, 2 wide, stroked with round caps.
  static const Paint& defaultPaint();
};

}  // namespace tessarel
