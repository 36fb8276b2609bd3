/*
 * Lets one pointer at a time through to the callbacks: addPointer has to take a pointer before its
 * down event, which handleEvent would otherwise drop.
 */
#include "canvas/src/views/drag_gesture_detector.h"

namespace tessarel {

bool DragGestureDetector::addPointer(int pointer) {
  if (tracked_) return false;
  tracked_ = pointer;
  return true;
}

void DragGestureDetector::handleEvent(const CanvasPointerEvent& event) {
  if (!tracked_ || event.pointer != *tracked_) return;
  switch (event.phase) {
    case CanvasPointerPhase::down:
      if (callbacks_.onDown) callbacks_.onDown(event.position);
      break;
    case CanvasPointerPhase::move:
      if (callbacks_.onMove) callbacks_.onMove(event.position);
      break;
    case CanvasPointerPhase::up:
    case CanvasPointerPhase::cancel:
      // Cleared before the callback, so onUp already finds the detector free for a new pointer.
      tracked_.reset();
      if (callbacks_.onUp) callbacks_.onUp();
      break;
  }
}

}  // namespace tessarel
