#pragma once

#include "canvas/src/controllers/drawables/shape_drawable.h"
#include "canvas/src/controllers/drawables/sized_1d_drawable.h"

namespace tessarel {

// A straight line of `length` through its centre, along its rotation.
class LineDrawable final : public Sized1DDrawable, public ShapeDrawable {
 public:
  struct Changes {
    std::optional<ObjectDrawableAssists> assists;
    std::optional<double> length;
    std::optional<Point2D> position;
    std::optional<double> rotation;
    std::optional<double> scale;
    std::optional<bool> hidden;
  };

  // Without a paint, the shapes' default paint.
  LineDrawable(Point2D position, double length, std::optional<Paint> paint = {}, double rotationAngle = 0,
               double scale = 1, ObjectDrawableAssists assists = {});

  [[nodiscard]] const Paint& paint() const override { return paint_; }

  void drawObject(cairo_t* cr, Size2D size) const override;
  [[nodiscard]] Size2D getSize(double maxWidth = std::numeric_limits<double>::infinity()) const override;

  // The paint is kept.
  [[nodiscard]] std::shared_ptr<const LineDrawable> copyWith(const Changes& changes) const;

 protected:
  std::shared_ptr<const ObjectDrawable> copyObject(const ObjectDrawable::Changes& changes) const override;

 private:
  Paint paint_;
};

}  // namespace tessarel
