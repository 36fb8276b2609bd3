#pragma once

#include "canvas/src/controllers/drawables/path_drawable.h"

namespace tessarel {

// An eraser stroke: it clears, within the layer the drawables share, what earlier drawables painted under it.
class EraseDrawable final : public PathDrawable {
 public:
  EraseDrawable(std::vector<Point2D> path, double strokeWidth);

 protected:
  void completePaint(Paint& paint) const override;
};

}  // namespace tessarel
