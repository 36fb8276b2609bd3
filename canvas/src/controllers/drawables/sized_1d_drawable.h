#pragma once

#include "canvas/src/controllers/drawables/object_drawable.h"

namespace tessarel {

// An object that extends along its own x axis.
class Sized1DDrawable : public ObjectDrawable {
 public:
  // Unscaled.
  [[nodiscard]] double length() const { return length_; }

 protected:
  Sized1DDrawable(Point2D position, double rotationAngle, double scale, ObjectDrawableAssists assists, double length)
      : ObjectDrawable(position, rotationAngle, scale, std::move(assists)), length_(length) {}

 private:
  double length_;
};

}  // namespace tessarel
