#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/drawable.h"
#include "canvas/src/controllers/drawables/path_points.h"
#include "canvas/src/extensions/paint.h"

namespace tessarel {

// A free-hand polyline through `path` (canvas coordinates, drawing order, at least one point), stroked with
// round caps and joins. A one-point path paints a dot of diameter `strokeWidth`.
class PathDrawable : public Drawable {
 public:
  [[nodiscard]] const PathPoints& path() const { return path_; }
  [[nodiscard]] double strokeWidth() const { return strokeWidth_; }

  void draw(cairo_t* cr, Size2D size) const final;

  // A drawable of the same class and paint along `path`. Each class offers its own copyWith as well.
  [[nodiscard]] std::shared_ptr<const PathDrawable> copyWith(PathPoints path) const {
    return copyPath(std::move(path));
  }

 protected:
  PathDrawable(PathPoints path, double strokeWidth);

  virtual std::shared_ptr<const PathDrawable> copyPath(PathPoints path) const = 0;

  // The stroke's paint: style, caps, joins and width already set.
  virtual void completePaint(Paint& paint) const = 0;

 private:
  PathPoints path_;
  double strokeWidth_;
};

}  // namespace tessarel
