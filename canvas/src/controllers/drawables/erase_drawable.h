#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/path_drawable.h"

namespace tessarel {

// An eraser stroke: it clears, within the layer the drawables share, what earlier drawables painted under it.
class EraseDrawable final : public PathDrawable {
 public:
  EraseDrawable(PathPoints path, double strokeWidth);

  // The same width along a new path.
  [[nodiscard]] std::shared_ptr<const EraseDrawable> copyWith(PathPoints path) const;

 protected:
  void completePaint(Paint& paint) const override;
  std::shared_ptr<const PathDrawable> copyPath(PathPoints path) const override { return copyWith(std::move(path)); }
};

}  // namespace tessarel
