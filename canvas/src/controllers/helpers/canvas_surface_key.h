#pragma once

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// The canvas's drawing surface as it is laid out now, as the views of the canvas read it.
class CanvasSurface {
 public:
  virtual ~CanvasSurface() = default;

  // In logical pixels; zero while it is not laid out.
  [[nodiscard]] virtual Size2D surfaceSize() const = 0;
  // The top-left corner in the coordinates of the surface's window.
  [[nodiscard]] virtual Point2D surfaceOrigin() const = 0;
};

// The handle through which the views of a controller find its canvas's drawing surface (the object layer its
// centre, the text editor its place in the window). The canvas view showing the controller attaches its surface and
// detaches it when it goes or shows another controller; one surface at a time, none while no canvas shows the
// controller. Main loop only.
class CanvasSurfaceKey {
 public:
  [[nodiscard]] const CanvasSurface* currentSurface() const { return surface_; }

  void attach(const CanvasSurface& surface) { surface_ = &surface; }
  // Only the surface attached last lets go; a surface that another replaced changes nothing.
  void detach(const CanvasSurface& surface) {
    if (surface_ == &surface) surface_ = nullptr;
  }

 private:
  const CanvasSurface* surface_ = nullptr;
};

}  // namespace tessarel
