#pragma once

#include "canvas/src/controllers/drawables/drawable.h"

namespace tessarel {

// Draws other drawables in order, with no transform of its own. Not an object: it cannot be selected or moved.
class GroupedDrawable final : public Drawable {
 public:
  explicit GroupedDrawable(DrawableList drawables) : drawables_(std::move(drawables)) {}

  // Fixed at construction.
  [[nodiscard]] const DrawableList& drawables() const { return drawables_; }

  void draw(cairo_t* cr, Size2D size) const override;

 private:
  const DrawableList drawables_;
};

}  // namespace tessarel
