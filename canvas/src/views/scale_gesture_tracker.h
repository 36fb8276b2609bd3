#pragma once

#include <vector>

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// Where a scale gesture stands: a one-pointer drag is one with scale 1 and rotation 0.
struct ScaleGestureDetails {
  Point2D focalPoint;
  double scale = 1;
  // Radians, positive clockwise on screen, from the line through the first two pointers.
  double rotation = 0;
  int pointerCount = 1;
};

// The pointers of one scale gesture: their mean position, the ratio of their spread to the spread they had, and the
// turn of the line through the first two, all measured from when the set of pointers last changed. Toolkit-free;
// main loop only.
class ScaleGestureTracker {
 public:
  void add(int pointer, Point2D position);
  void move(int pointer, Point2D position);
  void remove(int pointer);
  [[nodiscard]] bool contains(int pointer) const;
  [[nodiscard]] int pointerCount() const { return static_cast<int>(pointers_.size()); }

  [[nodiscard]] ScaleGestureDetails details() const;

 private:
  struct Tracked {
    int pointer;
    Point2D position;
  };

  [[nodiscard]] Point2D focalPoint() const;
  [[nodiscard]] double span() const;
  [[nodiscard]] double angle() const;
  void restart();

  std::vector<Tracked> pointers_;
  double startSpan_ = 0;
  double startAngle_ = 0;
};

}  // namespace tessarel
