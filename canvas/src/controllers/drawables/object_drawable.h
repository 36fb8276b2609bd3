#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "canvas/src/controllers/drawables/drawable.h"
#include "canvas/src/extensions/paint.h"

namespace tessarel {

// The guide lines shown while an object is dragged or turned: through its centre horizontally, vertically, or
// along its rotation.
enum class ObjectDrawableAssist { horizontal, vertical, rotation };
using ObjectDrawableAssists = std::set<ObjectDrawableAssist>;

// "ObjectDrawableAssist.rotation".
[[nodiscard]] std::string toString(ObjectDrawableAssist assist);

// A drawable centred on `position` that can be selected, moved, scaled and turned. A positive rotation turns it
// clockwise on screen.
class ObjectDrawable : public Drawable {
 public:
  // Scales below this are stored as this, so an object never collapses to nothing.
  static constexpr double kMinScale = 0.001;

  // The fields every object copies; a field left empty keeps its value, and `hidden` is ignored.
  struct Changes {
    std::optional<ObjectDrawableAssists> assists;
    std::optional<Point2D> position;
    std::optional<double> rotation;
    std::optional<double> scale;
    std::optional<bool> hidden;
  };

  [[nodiscard]] Point2D position() const { return position_; }
  [[nodiscard]] double scale() const { return scale_; }
  [[nodiscard]] double rotationAngle() const { return rotationAngle_; }
  [[nodiscard]] const ObjectDrawableAssists& assists() const { return assists_; }

  // The guides in canvas coordinates, then the object turned about its centre.
  void draw(cairo_t* cr, Size2D size) const final;
  void drawAssists(cairo_t* cr, Size2D size) const;
  // Paints the object unrotated, in canvas coordinates.
  virtual void drawObject(cairo_t* cr, Size2D size) const = 0;
  // The bounding box before rotation, half the stroke included on every side; `maxWidth` matters only to text.
  [[nodiscard]] virtual Size2D getSize(double maxWidth = std::numeric_limits<double>::infinity()) const = 0;

  // A new object of the same class. Each class offers its own copyWith with its own fields as well.
  [[nodiscard]] std::shared_ptr<const ObjectDrawable> copyWith(const Changes& changes) const {
    return copyObject(changes);
  }

  // Where the line through `point` with `slope` meets the border of a `size` area: the top, bottom, left and
  // right edges in that order, each edge's range closed, values that are not numbers left out. A line through
  // a corner gives that corner twice.
  [[nodiscard]] static std::vector<Point2D> calculateBoxIntersections(Point2D point, Size2D size, double slope);

  static const Paint& defaultAssistPaint();
  static const Paint& defaultRotationAssistPaint();

 protected:
  ObjectDrawable(Point2D position, double rotationAngle, double scale, ObjectDrawableAssists assists);

  virtual std::shared_ptr<const ObjectDrawable> copyObject(const Changes& changes) const = 0;

  // A class's own changes holding just the common ones, for its copyObject.
  template <class ClassChanges>
  [[nodiscard]] static ClassChanges commonChanges(const Changes& changes) {
    ClassChanges own;
    own.assists = changes.assists;
    own.position = changes.position;
    own.rotation = changes.rotation;
    own.scale = changes.scale;
    own.hidden = changes.hidden;
    return own;
  }

  [[nodiscard]] static double clampScale(double scale);

 private:
  Point2D position_;
  double rotationAngle_;
  double scale_;
  ObjectDrawableAssists assists_;
};

}  // namespace tessarel
