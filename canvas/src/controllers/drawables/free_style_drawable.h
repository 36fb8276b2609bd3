#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/path_drawable.h"

namespace tessarel {

// A coloured free-hand stroke.
class FreeStyleDrawable final : public PathDrawable {
 public:
  FreeStyleDrawable(PathPoints path, double strokeWidth, Color color);

  [[nodiscard]] Color color() const { return color_; }

  // The same colour and width along a new path.
  [[nodiscard]] std::shared_ptr<const FreeStyleDrawable> copyWith(PathPoints path) const;

 protected:
  void completePaint(Paint& paint) const override;
  std::shared_ptr<const PathDrawable> copyPath(PathPoints path) const override { return copyWith(std::move(path)); }

 private:
  Color color_;
};

}  // namespace tessarel
