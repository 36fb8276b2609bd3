#pragma once

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

enum class CanvasPointerKind { mouse, touch, stylus };
enum class CanvasPointerPhase { down, move, up, cancel };

// One pointer event as the canvas's layers take it, in the canvas's own coordinates (the view transformation
// undone). `pointer` tells the pointers of one device apart: the mouse is one pointer, each touch another.
struct CanvasPointerEvent {
  CanvasPointerPhase phase = CanvasPointerPhase::down;
  int pointer = 0;
  CanvasPointerKind kind = CanvasPointerKind::mouse;
  Point2D position;
};

}  // namespace tessarel
