/*
 * Creates a shape where a drag begins, stretches it to the pointer and hands it over when the drag
 * ends. Drawables are immutable here, so an update makes a changed copy and has the controller
 * replace the previous one; current_ holds the latest copy and is null between gestures. The calls
 * come in the order start, updates, end, and updates or an end without a shape do nothing.
 */
#include "canvas/src/views/shape_widget.h"

#include <cmath>

#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/factories/shape_factory.h"
#include "canvas/src/controllers/notifications/painter_canvas_notification.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {

namespace {

// A line or an arrow from its fixed start point to `focal`.
template <class Shape>
std::shared_ptr<const ObjectDrawable> stretched1D(const Shape& shape, Point2D focal) {
  // The start point is not stored but worked out from centre, length and angle. A line with centre
  // (5, 0), length 10 and angle 0 starts at (0, 0); dragged to (0, 8) it gets length 8, centre (0,
  // 4) and angle π/2, which lead back to the same start.
  const double half = shape.length() / 2;
  const Point2D start{shape.position().x - half * std::cos(shape.rotationAngle()),
                      shape.position().y - half * std::sin(shape.rotationAngle())};
  const Point2D v{focal.x - start.x, focal.y - start.y};
  return shape.copyWith({.length = std::hypot(v.x, v.y),
                         .position = Point2D{start.x + v.x / 2, start.y + v.y / 2},
                         .rotation = std::atan2(v.y, v.x)});
}

// A rectangle or an oval from its fixed top-left corner to `focal`; a side goes negative dragged up or left.
template <class Shape>
std::shared_ptr<const ObjectDrawable> stretched2D(const Shape& shape, Point2D focal) {
  // Signed sizes keep this corner fixed: from corner (0, 0) to (-4, 6) the size is (-4, 6) and the
  // centre (-2, 3), and the next update finds (0, 0) again. Taking absolute values during the drag
  // would move the corner.
  const Point2D corner{shape.position().x - shape.size().width / 2, shape.position().y - shape.size().height / 2};
  const Size2D size{focal.x - corner.x, focal.y - corner.y};
  return shape.copyWith({.position = Point2D{corner.x + size.width / 2, corner.y + size.height / 2}, .size = size});
}

// The centre stays, so the same area is covered: size (-4, 6) around (-2, 3) becomes (4, 6).
template <class Shape>
std::shared_ptr<const ObjectDrawable> withPositiveSize(const Shape& shape) {
  return shape.copyWith({.size = Size2D{std::abs(shape.size().width), std::abs(shape.size().height)}});
}

}  // namespace

ShapeWidget::ShapeWidget(CanvasLayerHost host) : host_(std::move(host)) { didChangeDependencies(); }

void ShapeWidget::didChangeDependencies() { controller_ = &PainterController::of(*host_.context); }

bool ShapeWidget::active() const { return controller_->shapeFactory() != nullptr; }

void ShapeWidget::onScaleStart(Point2D focalPoint, int pointerCount) {
  const auto& factory = controller_->shapeFactory();
  // A gesture that begins with two or more pointers creates no shape.
  if (!factory || pointerCount >= 2) return;
  auto shape = factory->create(focalPoint, controller_->settings().shapeSettings.paint);
  controller_->addDrawables({shape});
  // Keeps the same object the controller was given, which the first replacement names as the old
  // drawable.
  current_ = std::move(shape);
  host_.rebuild();
}

void ShapeWidget::onScaleUpdate(Point2D focalPoint) {
  if (!current_) return;
  std::shared_ptr<const ObjectDrawable> next;
  if (const auto* line = dynamic_cast<const LineDrawable*>(current_.get())) {
    next = stretched1D(*line, focalPoint);
  } else if (const auto* arrow = dynamic_cast<const ArrowDrawable*>(current_.get())) {
    next = stretched1D(*arrow, focalPoint);
  } else if (const auto* rectangle = dynamic_cast<const RectangleDrawable*>(current_.get())) {
    next = stretched2D(*rectangle, focalPoint);
  } else if (const auto* oval = dynamic_cast<const OvalDrawable*>(current_.get())) {
    next = stretched2D(*oval, focalPoint);
  } else {
    // Other kinds of shape stay as the factory made them.
    return;
  }
  const auto previous = std::exchange(current_, next);
  updateDrawable(previous, next);
}

void ShapeWidget::onScaleEnd() {
  if (!current_) return;
  std::shared_ptr<const ObjectDrawable> finished = current_;
  if (const auto* rectangle = dynamic_cast<const RectangleDrawable*>(current_.get())) {
    finished = withPositiveSize(*rectangle);
  } else if (const auto* oval = dynamic_cast<const OvalDrawable*>(current_.get())) {
    finished = withPositiveSize(*oval);
  }
  // Compares pointers: lines and arrows were not copied and need no replacement, while rectangles
  // and ovals are replaced even if their sides were positive.
  if (finished != current_) controller_->replaceDrawable(current_, finished, false);
  // Clearing the factory makes the layer inactive, so one choice of shape draws one shape. It
  // precedes the notification so that listeners find the setting already changed.
  controller_->setShapeFactory(nullptr);
  host_.dispatch(SettingsUpdatedNotification());
  // The gesture is over before the host hears of the shape; `finished` keeps the drawable alive.
  current_ = nullptr;
  host_.dispatch(DrawableCreatedNotification(finished));
  host_.rebuild();
}

void ShapeWidget::updateDrawable(const std::shared_ptr<const ObjectDrawable>& oldDrawable,
                                 const std::shared_ptr<const ObjectDrawable>& newDrawable) {
  controller_->replaceDrawable(oldDrawable, newDrawable, false);
  host_.rebuild();
}

}  // namespace tessarel
