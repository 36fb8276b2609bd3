#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/pdf_page_overlay_painter.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

typedef struct _cairo cairo_t;

namespace tessarel {

class PdfMeasurementEditorController;

// Draws the page being edited in measure mode from its editor: the working annotations and the line or rectangle
// being dragged (as saved annotations are drawn, so the user sees their measurements while dragging), the polygon
// under construction, then the selected annotation's handles. Reads the controller on every paint; the edit overlay
// repaints on each of its notifications. Main loop only; the controller outlives the painter.
class PdfEditOverlayPainter {
 public:
  static constexpr const char* kDraftId = "_draft";
  static constexpr double kDraftStrokeWidth = 3.0;
  static constexpr double kCursorStrokeWidth = 2.0;
  static constexpr double kCursorOpacity = 0.5;
  static constexpr double kMinimumEdgeLabelLength = 8;
  static constexpr double kVertexRadius = 4;
  // The tap test that closes a polygon uses the same distance.
  static constexpr double kCloseTargetRadius = 14;
  static constexpr double kCloseTargetStrokeWidth = 1.5;
  static constexpr double kHandleRadius = 6;
  static constexpr double kHandleRingWidth = 1.5;

  PdfEditOverlayPainter(const PdfMeasurementEditorController& controller, std::optional<std::string> unitSystem,
                        Color areaColor, Color distanceColor, Color selectionColor, bool showLabels);

  // Paints the page of size `size` (canvas units) from (0, 0).
  void paint(cairo_t* canvas, Size2D size) const;
  [[nodiscard]] std::vector<OverlayPaintOp> plan(Size2D size) const;
  // Whether a painter replacing this one must repaint (besides every notification of the controller).
  [[nodiscard]] bool shouldRepaint(const PdfEditOverlayPainter& old) const;

  // The line or rectangle being dragged, as an annotation, or none.
  [[nodiscard]] std::shared_ptr<Annotation> draftAnnotation() const;

 private:
  const PdfMeasurementEditorController* controller_;
  std::optional<std::string> unitSystem_;
  Color areaColor_;
  Color distanceColor_;
  Color selectionColor_;
  bool showLabels_;
};

}  // namespace tessarel
