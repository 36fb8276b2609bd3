#pragma once

#include <algorithm>
#include <memory>

#include "canvas/src/controllers/drawables/object_drawable.h"
#include "canvas/src/controllers/drawables/shape_drawable.h"

namespace tessarel {

// An object with a width and a height.
class Sized2DDrawable : public ObjectDrawable {
 public:
  // Unscaled; either side may be negative while a shape is dragged out up or to the left.
  [[nodiscard]] Size2D size() const { return size_; }

 protected:
  Sized2DDrawable(Point2D position, double rotationAngle, double scale, ObjectDrawableAssists assists, Size2D size)
      : ObjectDrawable(position, rotationAngle, scale, std::move(assists)), size_(size) {}

 private:
  Size2D size_;
};

// What the oval and the rectangle share: a paint kept by every copy, and the box of their scaled size plus the
// stroke. `Self` is the shape's own class, which paints itself.
template <class Self>
class Sized2DShape : public Sized2DDrawable, public ShapeDrawable {
 public:
  struct Changes {
    std::optional<ObjectDrawableAssists> assists;
    std::optional<Point2D> position;
    std::optional<double> rotation;
    std::optional<double> scale;
    std::optional<Size2D> size;
    std::optional<bool> hidden;
  };

  [[nodiscard]] const Paint& paint() const override { return paint_; }

  [[nodiscard]] Size2D getSize(double = std::numeric_limits<double>::infinity()) const override {
    const double stroke = paint_.strokeWidth;
    return {std::max(size().width * scale() + stroke, 0.0), std::max(size().height * scale() + stroke, 0.0)};
  }

  [[nodiscard]] std::shared_ptr<const Self> copyWith(const Changes& changes) const {
    return std::make_shared<const Self>(paint_, changes.position.value_or(position()), changes.size.value_or(size()),
                                        changes.rotation.value_or(rotationAngle()), changes.scale.value_or(scale()),
                                        changes.assists.value_or(assists()));
  }

 protected:
  Sized2DShape(Paint paint, Point2D position, Size2D size, double rotationAngle, double scale,
               ObjectDrawableAssists assists)
      : Sized2DDrawable(position, rotationAngle, scale, std::move(assists), size), paint_(std::move(paint)) {}

  std::shared_ptr<const ObjectDrawable> copyObject(const ObjectDrawable::Changes& changes) const override {
    return copyWith(commonChanges<Changes>(changes));
  }

 private:
  Paint paint_;
};

}  // namespace tessarel
