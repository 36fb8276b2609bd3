#pragma once

#include <vector>

#include "canvas/src/controllers/drawables/drawable.h"
#include "canvas/src/extensions/paint.h"

namespace tessarel {

// A free-hand polyline through `path` (canvas coordinates, drawing order, at least one point), stroked with
// round caps and joins. A one-point path paints a dot of diameter `strokeWidth`.
class PathDrawable : public Drawable {
 public:
  [[nodiscard]] const std::vector<Point2D>& path() const { return path_; }
  [[nodiscard]] double strokeWidth() const { return strokeWidth_; }

  void draw(cairo_t* cr, Size2D size) const final;

 protected:
  PathDrawable(std::vector<Point2D> path, double strokeWidth);

  // The stroke's paint: style, caps, joins and width already set.
  virtual void completePaint(Paint& paint) const = 0;

 private:
  std::vector<Point2D> path_;
  double strokeWidth_;
};

}  // namespace tessarel
