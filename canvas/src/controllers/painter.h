#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/background_drawable.h"

namespace tessarel {

// Paints a controller's value: the background, then every drawable in one shared layer, so that an eraser
// stroke clears only what drawables earlier in the list painted, never the background nor what lies beneath the
// canvas. The canvas view builds one on every rebuild.
class Painter {
 public:
  Painter(std::shared_ptr<const BackgroundDrawable> background, DrawableList drawables)
      : background_(std::move(background)), drawables_(std::move(drawables)) {}

  void paint(cairo_t* cr, Size2D size) const;
  // False only when `previous` is a painter of the same background and the same drawable objects in the same
  // order.
  [[nodiscard]] bool shouldRepaint(const Painter* previous) const;

 private:
  std::shared_ptr<const BackgroundDrawable> background_;
  DrawableList drawables_;
};

}  // namespace tessarel
