/*
 * Rescales drawables with one linear mapping between two fitted rectangles, applied according to
 * each drawable's concrete type. scaleDrawables builds both rectangles and turns away an empty
 * source before anything divides by it. The result is a new list in the same order, holding
 * changed copies, so the caller's drawables stay as they were.
 */
#include "app/services/measurement/measurement_scaling_helper.h"

#include "app/services/measurement/measurement_scale.h"
#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/drawables/text_drawable.h"

namespace tessarel {

namespace {

// From one fitted rectangle to another.
struct Mapping {
  // Needs a positive width and height, since the conversions below divide by them; scaleDrawables
  // checks this before it maps.
  Rect2D from;
  // May be empty, as for a new view of 0 x 0: points then fall together on its centre and sizes
  // and lengths become 0. This can't be undone, because a later call with that view as the old one
  // returns the collapsed shapes unchanged.
  Rect2D to;

  [[nodiscard]] static double width(const Rect2D& rect) { return rect.right - rect.left; }
  [[nodiscard]] static double height(const Rect2D& rect) { return rect.bottom - rect.top; }

  // The two ratios are equal up to rounding: the fit keeps the aspect ratio.
  [[nodiscard]] double lengthFactor() const { return (width(to) / width(from) + height(to) / height(from)) / 2; }

  // Takes the offset off, scales, and adds the new offset. From (100, 0, 900, 600) to (0, 112.5,
  // 500, 487.5), the point (300, 150) becomes 200 / 800 * 500 = 125 and 150 / 600 * 375 + 112.5 =
  // 206.25.
  [[nodiscard]] Point2D map(Point2D point) const {
    return {(point.x - from.left) / width(from) * width(to) + to.left,
            (point.y - from.top) / height(from) * height(to) + to.top};
  }
  // A size has no place, so the offsets stay out: between the same rectangles 80 x 60 becomes 50 x
  // 37.5.
  [[nodiscard]] Size2D map(Size2D size) const {
    return {size.width * width(to) / width(from), size.height * height(to) / height(from)};
  }
};

// The first cast that succeeds decides. A type that matches no branch comes back as the same
// object and keeps its old place while the others move, so a new drawable type that should follow
// the image needs a branch here.
DrawablePtr scaleDrawable(const DrawablePtr& drawable, const Mapping& mapping) {
  if (const auto* stroke = dynamic_cast<const FreeStyleDrawable*>(drawable.get())) {
    std::vector<Point2D> path;
    path.reserve(stroke->path().size());
    for (const Point2D& point : stroke->path()) path.push_back(mapping.map(point));
    return stroke->copyWith(std::move(path));
  }
  if (const auto* text = dynamic_cast<const TextDrawable*>(drawable.get())) {
    return text->copyWith({.position = mapping.map(text->position())});
  }
  if (const auto* rectangle = dynamic_cast<const RectangleDrawable*>(drawable.get())) {
    return rectangle->copyWith(
        {.position = mapping.map(rectangle->position()), .size = mapping.map(rectangle->size())});
  }
  if (const auto* oval = dynamic_cast<const OvalDrawable*>(drawable.get())) {
    return oval->copyWith({.position = mapping.map(oval->position()), .size = mapping.map(oval->size())});
  }
  if (const auto* line = dynamic_cast<const LineDrawable*>(drawable.get())) {
    // A length belongs to neither axis, so it takes the single factor: at 500 / 800 = 0.625 a line
    // of 80 becomes 50.
    return line->copyWith(
        {.length = line->length() * mapping.lengthFactor(), .position = mapping.map(line->position())});
  }
  if (const auto* arrow = dynamic_cast<const ArrowDrawable*>(drawable.get())) {
    const double factor = mapping.lengthFactor();
    return arrow->copyWith({.length = arrow->length() * factor,
                            .paint = arrow->paint().copyWith(arrow->paint().strokeWidth * factor),
                            .position = mapping.map(arrow->position())});
  }
  return drawable;
}

}  // namespace

DrawableList MeasurementScalingHelper::scaleDrawables(const DrawableList& drawables, Size2D imageSize,
                                                      Size2D oldViewSize, Size2D newViewSize) {
  if (imageSize.width <= 0 || imageSize.height <= 0) return drawables;
  const Mapping mapping{calculateImageRect(imageSize, oldViewSize), calculateImageRect(imageSize, newViewSize)};
  if (mapping.from.left >= mapping.from.right || mapping.from.top >= mapping.from.bottom) return drawables;
  DrawableList scaled;
  scaled.reserve(drawables.size());
  for (const DrawablePtr& drawable : drawables) scaled.push_back(scaleDrawable(drawable, mapping));
  return scaled;
}

Rect2D MeasurementScalingHelper::calculateImageRect(Size2D imageSize, Size2D viewSize) {
  // computeFittedImageRect alone would give an empty rectangle at the view's centre instead, (500,
  // 300, 500, 300) for a view of 1000 x 600.
  if (imageSize.width <= 0 || imageSize.height <= 0) return {};
  return computeFittedImageRect(imageSize, viewSize);
}

}  // namespace tessarel
