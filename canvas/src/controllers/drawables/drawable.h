#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// Something painted on the drawing canvas. Drawables are immutable and have no equality of their own: the
// controller tells them apart by identity, so a change is always a new object replacing the old one. Created,
// copied and painted on the main loop; shared freely between the controller, its history and the views.
class Drawable {
 public:
  virtual ~Drawable() = default;
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;

  // No drawable of this system is ever hidden; copies given a hidden flag ignore it.
  [[nodiscard]] bool hidden() const { return false; }

  // Paints onto `cr`; `size` is the size of the canvas area.
  virtual void draw(cairo_t* cr, Size2D size) const = 0;

 protected:
  Drawable() = default;
};

using DrawablePtr = std::shared_ptr<const Drawable>;
using DrawableList = std::vector<DrawablePtr>;

}  // namespace tessarel
