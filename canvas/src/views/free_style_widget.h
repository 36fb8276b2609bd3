#pragma once

#include <memory>

#include "canvas/src/controllers/drawables/path_drawable.h"
#include "canvas/src/views/canvas_layer_host.h"
#include "canvas/src/views/drag_gesture_detector.h"

namespace tessarel {

class PainterController;

// The canvas's free-style layer: while a free-style mode is set and no shape factory, it takes every pointer the
// moment it goes down and turns it into one stroke (draw mode) or eraser stroke (erase mode), one undo step each,
// reported with DrawableCreatedNotification when the pointer goes up. An input handler of the canvas, toolkit-free;
// main loop only.
class FreeStyleWidget {
 public:
  explicit FreeStyleWidget(CanvasLayerHost host);

  // Reads the controller again (first insertion, another controller in the scope).
  void didChangeDependencies();
  // After each change of the controller's value: a stroke whose recogniser goes (the mode set to none, a factory
  // set) ends as if its pointer went up, so the next stroke is not refused.
  void didUpdate();

  // A free-style mode and no shape factory: the layer claims the pointers.
  [[nodiscard]] bool capturing() const;
  [[nodiscard]] DragGestureDetector& detector() { return detector_; }
  [[nodiscard]] const std::shared_ptr<const PathDrawable>& currentStroke() const { return currentStroke_; }

  // The recogniser's callbacks, given canvas positions.
  void handleHorizontalDragDown(Point2D position);
  void handleHorizontalDragUpdate(Point2D position);
  void handleHorizontalDragUp();

 private:
  CanvasLayerHost host_;
  PainterController* controller_ = nullptr;
  DragGestureDetector detector_;
  std::shared_ptr<const PathDrawable> currentStroke_;
};

}  // namespace tessarel
