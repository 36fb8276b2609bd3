#pragma once

#include <cairo.h>

#include <optional>
#include <string>

#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

namespace tessarel {

struct MeasurementLabelOptions {
  // Without a colour, the renderer's own for the kind of label.
  std::optional<Color> areaColor;
  std::optional<Color> distanceColor;
  bool isArea = false;
  // A label wider than this (its text + 16) is drawn smaller, down to 8 pixels; none, 0 or less: the base size.
  std::optional<double> maxWidth;
  // A quarter turn, reading upwards.
  bool rotated = false;
};

// The one label primitive of measurements on photos and drawing pages: bold, one line, centred on its point, with
// no background. Stateless; main loop only, as Pango is.
class MeasurementLabelRenderer {
 public:
  static constexpr Color kAreaFallbackColor{0xFFE65100};
  static constexpr Color kDistanceFallbackColor{0xFF1565C0};
  static constexpr double kAreaFontSize = 14;
  static constexpr double kDistanceFontSize = 13;
  static constexpr double kMinFontSize = 8;
  static constexpr double kBoxPadding = 16;

  // How a label is laid out: the font size after shrinking to `maxWidth`, and its box.
  struct Metrics {
    double fontSize = 0;
    double boxWidth = 0;
    double boxHeight = 0;
  };

  static void drawLabel(cairo_t* cr, const std::string& text, Point2D centre,
                        const MeasurementLabelOptions& options = {});

  [[nodiscard]] static Metrics measure(const std::string& text, double baseFontSize, int weight,
                                       std::optional<double> maxWidth);
  // Text of `baseFontSize` and `weight`, shrunk to `maxWidth` as labels are, centred on `centre`. drawLabel and the
  // polygon preview's own length label both draw through it.
  static void drawCentredText(cairo_t* cr, const std::string& text, Point2D centre, Color color, double baseFontSize,
                              int weight, std::optional<double> maxWidth, bool rotated);
};

}  // namespace tessarel
