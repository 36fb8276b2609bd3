#pragma once

#include <optional>

#include "canvas/src/controllers/helpers/matrix4.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// Which arrangement the image measurement view takes at a width: the toolbar above the image from 768 on, the
// image, the entries and the toolbar in a column below it.
enum class ImageMeasurementLayout { desktop, mobile };
inline constexpr double kImageMeasurementDesktopWidth = 768;
[[nodiscard]] ImageMeasurementLayout imageMeasurementLayoutFor(double width);

// The pan and zoom of the image area, a transform from the canvas's view coordinates to the area's: the toolbar
// steps about the area's centre, the scroll wheel zooms about the pointer, and a drag with the move tool pans.
// Scales stay within 0.5 and 5, tested before a toolbar step, so one step in from 4.5 gives 5.625.
class ImageMeasurementZoom {
 public:
  static constexpr double kMinScale = 0.5;
  static constexpr double kMaxScale = 5;
  static constexpr double kZoomInFactor = 1.25;
  static constexpr double kZoomOutFactor = 0.8;

  // The length of the first column's first three entries: the scale along x.
  [[nodiscard]] static double currentScale(const Matrix4& transform);
  // The transform followed by a scale of `factor` about the centre of the area (the origin before the first layout).
  [[nodiscard]] static Matrix4 zoomIn(const Matrix4& transform, std::optional<Size2D> viewSize);
  [[nodiscard]] static Matrix4 zoomOut(const Matrix4& transform, std::optional<Size2D> viewSize);
  // A scale of `factor` about `focal` in the area's coordinates, held within the limits.
  [[nodiscard]] static Matrix4 zoomAbout(const Matrix4& transform, Point2D focal, double factor);
  [[nodiscard]] static Matrix4 pan(const Matrix4& transform, double dx, double dy);
  // Where a point of the area lies on the canvas, and back.
  [[nodiscard]] static Point2D toCanvas(const Matrix4& transform, Point2D areaPoint);
  [[nodiscard]] static Point2D toArea(const Matrix4& transform, Point2D canvasPoint);
};

}  // namespace tessarel
