#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/measurement/measurement_label_renderer.h"
#include "app/services/measurement/pdf_page_overlay_data.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

typedef struct _cairo cairo_t;

namespace tessarel {

// One drawing step of a measurement overlay, in the canvas units the painter works in (the page zoomed, with
// the canvas scaled by 1 / zoom). Painting is planned first and then run, so that tests read what would be drawn.
struct OverlayPaintOp {
  enum class Kind : std::uint8_t {
    segment,    // points[0] to points[1]
    rectangle,  // spanned by points[0] and points[1]
    ellipse,    // inscribed in the rectangle spanned by points[0] and points[1]
    path,       // through the points, closed when `closed`
    label,      // MeasurementLabelRenderer::drawLabel of `text` at points[0]
    text,       // a text annotation: up to two bold lines of 16 centred on points[0]
    dot,        // a filled circle of radius `radius` at points[0]
    ring,       // a circle of radius `radius` at points[0], stroked `width` wide
  };

  Kind kind = Kind::path;
  std::vector<Point2D> points;
  bool closed = false;
  Color color;
  double width = 0;
  double radius = 0;
  std::string text;
  MeasurementLabelOptions label;
};

// The named inputs of a page overlay: which annotations stand out and which index annotations show.
struct PdfPageOverlayHighlight {
  std::optional<Color> highlightColor;
  std::optional<std::set<std::string>> highlightedAnnotationIds;
  bool showAllIndexAnnotations = false;
  std::optional<std::set<std::string>> usedIndexAnnotationIds;
};

// Draws the saved annotations of one page with their measurement labels. Stateless; one pass over the record's
// lists per paint. The canvas is scaled by 1 / zoom around the drawing, so strokes and labels keep their screen
// size at every zoom while the geometry lands where the page is.
class PdfPageOverlayPainter {
 public:
  static constexpr double kDefaultStrokeWidth = 3;
  static constexpr double kHighlightExtraWidth = 4;
  static constexpr double kGlowExtraWidth = 6;
  static constexpr double kGlowOpacity = 0.3;
  static constexpr double kMinimumLabelledLength = 5;
  static constexpr double kCloseGap = 30;
  static constexpr const char* kCadMark = " · CAD";

  static void paint(cairo_t* canvas, Rect2D pageRect, Color areaColor, const PdfPageOverlayData& overlay,
                    Color distanceColor, bool showLabels, double zoom, std::optional<std::string> unitSystem,
                    const PdfPageOverlayHighlight& highlight = {});

  // What paint draws, in order; the zoom is applied as paint applies it.
  [[nodiscard]] static std::vector<OverlayPaintOp> plan(Rect2D pageRect, Color areaColor,
                                                        const PdfPageOverlayData& overlay, Color distanceColor,
                                                        bool showLabels, double zoom,
                                                        const std::optional<std::string>& unitSystem,
                                                        const PdfPageOverlayHighlight& highlight = {});
  // The zoom paint scales by: a zoom that is not above 0 counts as 1.
  [[nodiscard]] static double effectiveZoom(double zoom);

  // Runs planned steps on the canvas as they stand.
  static void run(cairo_t* canvas, const std::vector<OverlayPaintOp>& ops);
};

}  // namespace tessarel
