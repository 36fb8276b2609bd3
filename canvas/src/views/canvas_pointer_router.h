#pragma once

#include <map>
#include <optional>
#include <string>

#include "canvas/src/views/canvas_pointer_event.h"
#include "canvas/src/views/object_widget.h"
#include "canvas/src/views/scale_gesture_tracker.h"

namespace tessarel {

class FreeStyleWidget;
class ShapeWidget;

// Hands the canvas's pointers to its layers. While a free-style mode is set and no shape factory, the free-style
// layer takes every pointer as it goes down. Otherwise a pointer that goes down is a possible tap or drag on what it
// hits: lifted before it moves past the slop, it is a tap (on an object, a control of the selected object, which
// counts as its object, or the background); moved past it, a drag, which draws a new shape while a factory is set
// (even over an object, so that a measuring tool keeps drawing), and otherwise moves, scales or turns the object
// under it or drags the control. Further pointers join a shape or object gesture, which then ends and starts again
// with them at the next move, as a new gesture. Toolkit-free; main loop only.
class CanvasPointerRouter {
 public:
  // How far a pointer moves before it drags: a mouse or a pen 2 logical pixels, a finger 18.
  static constexpr double kPreciseSlop = 2;
  static constexpr double kTouchSlop = 18;

  CanvasPointerRouter(FreeStyleWidget& freeStyle, ShapeWidget& shape, ObjectWidget& objects)
      : freeStyle_(freeStyle), shape_(shape), objects_(objects) {}

  void handle(const CanvasPointerEvent& event);
  // The mouse cursor's name for a pointer hovering at `position`, or for the gesture running; empty for the
  // default.
  [[nodiscard]] std::string cursorAt(Point2D position) const;
  [[nodiscard]] bool idle() const { return claim_ == Claim::none; }

 private:
  enum class Claim { none, freeStyle, possible, shape, object, control, rejected };

  void down(const CanvasPointerEvent& event);
  void move(const CanvasPointerEvent& event);
  void up(const CanvasPointerEvent& event);
  void accept();
  void startGesture();
  void endGesture();
  [[nodiscard]] ScaleGestureDetails localDetails() const;
  [[nodiscard]] Point2D controlLocal(Point2D canvasPoint) const;
  [[nodiscard]] std::optional<ObjectEntry> targetEntry() const;

  FreeStyleWidget& freeStyle_;
  ShapeWidget& shape_;
  ObjectWidget& objects_;

  Claim claim_ = Claim::none;
  CanvasPointerKind kind_ = CanvasPointerKind::mouse;
  ScaleGestureTracker tracker_;
  std::map<int, Point2D> downs_;
  std::optional<ObjectWidget::Hit> target_;
  ObjectWidget::BoxFrame frame_;
  int controlPointer_ = 0;
  // The pointers of a shape or object gesture changed: it ended, and starts again at the next move.
  bool restartPending_ = false;
};

}  // namespace tessarel
