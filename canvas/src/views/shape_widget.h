#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/object_drawable.h"
#include "canvas/src/views/canvas_layer_host.h"

namespace tessarel {

class PainterController;

// The canvas's shape layer: while the shape settings hold a factory, a drag drags out one new shape with it, one
// undo step; at the end the factory is cleared (the host sets it again for the next shape) and the shape reported
// with DrawableCreatedNotification. Lines run from the start point to the pointer, rectangles and ovals from their
// start corner to the pointer. An input handler of the canvas, toolkit-free; main loop only.
class ShapeWidget {
 public:
  explicit ShapeWidget(CanvasLayerHost host);

  void didChangeDependencies();

  // A factory is set: the layer's drag competes for the pointers.
  [[nodiscard]] bool active() const;
  [[nodiscard]] const std::shared_ptr<const ObjectDrawable>& currentShapeDrawable() const { return current_; }

  // The drag's handlers, given canvas positions; with two or more pointers at its start a drag creates nothing.
  void onScaleStart(Point2D focalPoint, int pointerCount);
  void onScaleUpdate(Point2D focalPoint);
  void onScaleEnd();

  void updateDrawable(const std::shared_ptr<const ObjectDrawable>& oldDrawable,
                      const std::shared_ptr<const ObjectDrawable>& newDrawable);

 private:
  CanvasLayerHost host_;
  PainterController* controller_ = nullptr;
  std::shared_ptr<const ObjectDrawable> current_;
};

}  // namespace tessarel
