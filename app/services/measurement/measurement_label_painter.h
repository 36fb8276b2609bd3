#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "app/services/measurement/measurement_overlay_state.h"
#include "canvas/src/controllers/drawables/drawable.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// One label as MeasurementLabelRenderer::drawLabel draws it.
struct MeasurementLabel {
  std::string text;
  Point2D centre;
  bool isArea = false;
  std::optional<double> maxWidth;
  bool rotated = false;

  bool operator==(const MeasurementLabel&) const = default;
};

// The selection highlight of a measurement: a wide translucent stroke through the points.
struct MeasurementHighlight {
  std::vector<Point2D> points;
  bool closed = false;

  bool operator==(const MeasurementHighlight&) const = default;
};

// What the label layer shows, decided apart from drawing so that the rules can be checked without a surface.
struct MeasurementLabelPlan {
  std::vector<MeasurementHighlight> highlights;
  std::vector<MeasurementLabel> labels;
};

// Labels of a measurement scale in view pixels: lengths in millimetres through pixelsToMM and areas through the
// square of the same factor. A paper format without a size gives lengths of 0 and no areas.
class MeasurementLabelScale {
 public:
  MeasurementLabelScale(Size2D imageSize, std::optional<std::string> paperFormat, Size2D viewSize,
                        double scaleDenominator, std::optional<std::string> unitSystem);

  [[nodiscard]] double toMM(double pixels) const;
  [[nodiscard]] std::string lengthText(double pixels) const;
  // None for a paper format without a size.
  [[nodiscard]] std::optional<std::string> areaText(const std::vector<Point2D>& points) const;
  // W above and below, H rotated left and right, the area (prefixed) in the middle; none when both sides are
  // below 5 pixels.
  void addRectangleLabels(Rect2D rect, const std::string& areaPrefix, std::vector<MeasurementLabel>& labels) const;
  // The length at the midpoint when the segment is at least 5 pixels long.
  void addLengthLabel(Point2D from, Point2D to, const std::string& prefix, std::vector<MeasurementLabel>& labels) const;

 private:
  Size2D imageSize_;
  std::optional<std::string> paperFormat_;
  Size2D viewSize_;
  double scaleDenominator_;
  std::optional<std::string> unitSystem_;
};

// Labels of every completed measurement on the canvas, the selection highlight and the live label of the one being
// drawn, built by the overlay on every rebuild from its state and the canvas's drawables. Draws only when the
// overlay can measure.
class MeasurementLabelPainter {
 public:
  static constexpr double kMinLabelledLength = 5;
  static constexpr double kHighlightWidth = 6;
  static constexpr double kHighlightOpacity = 0.3;

  struct Colors {
    Color area;
    Color distance;
    Color highlight;
  };

  MeasurementLabelPainter(const MeasurementOverlayState& overlay, DrawableList drawables, Colors colors);

  [[nodiscard]] const MeasurementLabelPlan& plan() const { return plan_; }
  void paint(cairo_t* cr) const;

 private:
  MeasurementLabelPlan plan_;
  Colors colors_;
};

// While a polygon is drawn: the dashed rubber band from its last vertex to the pointer, the band's length, and the
// ring around the first vertex that turns close-ready within the closing distance.
class PolygonPreviewPainter {
 public:
  static constexpr double kDash = 6;
  static constexpr double kGap = 4;
  static constexpr double kRingRadius = 20;
  static constexpr double kStrokeWidth = 1.5;
  static constexpr double kLabelFontSize = 12;

  struct Colors {
    Color line;
    Color closeReady;
    Color label;
  };

  struct Plan {
    // The dashes of the rubber band, each from and to, the last cut at the pointer.
    std::vector<std::pair<Point2D, Point2D>> dashes;
    std::optional<MeasurementLabel> lengthLabel;
    std::optional<Point2D> ringCentre;
    bool closeReady = false;
  };

  PolygonPreviewPainter(const MeasurementOverlayState& overlay, Colors colors);

  [[nodiscard]] const Plan& plan() const { return plan_; }
  void paint(cairo_t* cr) const;

 private:
  Plan plan_;
  Colors colors_;
};

}  // namespace tessarel
