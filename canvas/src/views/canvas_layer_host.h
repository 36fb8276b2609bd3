#pragma once

#include <functional>

namespace tessarel {

class PainterCanvasNotification;
class PainterControllerContext;

// What a layer of the canvas gets from the canvas that holds it: where it stands (to find the controller through
// PainterController::of), the chain of listeners above it for its notifications, and one redraw of the canvas.
struct CanvasLayerHost {
  const PainterControllerContext* context = nullptr;
  std::function<void(const PainterCanvasNotification&)> dispatch;
  std::function<void()> rebuild;
};

}  // namespace tessarel
