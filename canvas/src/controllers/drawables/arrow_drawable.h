#pragma once

#include "canvas/src/controllers/drawables/shape_drawable.h"
#include "canvas/src/controllers/drawables/sized_1d_drawable.h"

namespace tessarel {

// A line whose end at the positive x side carries a filled head, three stroke widths long and wide.
class ArrowDrawable final : public Sized1DDrawable, public ShapeDrawable {
 public:
  struct Changes {
    std::optional<ObjectDrawableAssists> assists;
    std::optional<double> length;
    std::optional<Paint> paint;
    std::optional<Point2D> position;
    std::optional<double> rotation;
    std::optional<double> scale;
    std::optional<bool> hidden;
  };

  ArrowDrawable(Paint paint, Point2D position, double length, double rotationAngle = 0, double scale = 1,
                ObjectDrawableAssists assists = {});

  [[nodiscard]] const Paint& paint() const override { return paint_; }

  // An arrow not longer than its head paints the head alone.
  void drawObject(cairo_t* cr, Size2D size) const override;
  // The height is the head's and does not grow with the scale.
  [[nodiscard]] Size2D getSize(double maxWidth = std::numeric_limits<double>::infinity()) const override;

  [[nodiscard]] std::shared_ptr<const ArrowDrawable> copyWith(const Changes& changes) const;

 protected:
  std::shared_ptr<const ObjectDrawable> copyObject(const ObjectDrawable::Changes& changes) const override;

 private:
  [[nodiscard]] double arrowHeadSize() const { return 3 * paint_.strokeWidth; }

  Paint paint_;
};

}  // namespace tessarel
