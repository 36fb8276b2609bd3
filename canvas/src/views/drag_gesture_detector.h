#pragma once

#include <functional>
#include <optional>

#include "canvas/src/views/canvas_pointer_event.h"

namespace tessarel {

// The free-style layer's recogniser: it follows one pointer at a time and claims it the moment it goes down, so no
// other layer sees it; any button of any device starts. Toolkit-free; main loop only.
class DragGestureDetector {
 public:
  struct Callbacks {
    std::function<void(Point2D)> onDown;
    std::function<void(Point2D)> onMove;
    std::function<void()> onUp;
  };

  explicit DragGestureDetector(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}

  // Offered every new pointer: true when the detector now follows it, false (the pointer ignored) while it follows
  // another.
  bool addPointer(int pointer);
  // Events of the followed pointer; those of other pointers are ignored. A cancelled pointer ends like a lifted one,
  // so the stroke it drew is finished rather than left open.
  void handleEvent(const CanvasPointerEvent& event);
  [[nodiscard]] bool isTracking() const { return tracked_.has_value(); }
  // Stops following the pointer without a callback.
  void reset() { tracked_.reset(); }

 private:
  Callbacks callbacks_;
  std::optional<int> tracked_;
};

}  // namespace tessarel
