/*
 * Turns the state of a measurement editor into an ordered list of drawing steps and runs them on a
 * cairo canvas. Annotations and the dragged draft go through PdfPageOverlayPainter::plan and so
 * follow its outline and label rules, while the polygon in progress and the selection handles are
 * added here as plain steps. Later steps cover earlier ones, which puts the handles on top. No
 * plan is kept between paints.
 */
#include "app/screens/assessments/tender/widgets/pdf_edit_overlay_painter.h"

#include <algorithm>
#include <cmath>

#include "app/services/measurement/measurement_scale.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel {

namespace {

using Kind = OverlayPaintOp::Kind;

// Builds a dot or a ring. A dot is filled, so it can leave the width at 0; a ring needs one to be
// stroked.
OverlayPaintOp circle(Kind kind, Point2D centre, double radius, Color color, double width = 0) {
  OverlayPaintOp op;
  op.kind = kind;
  op.points = {centre};
  op.radius = radius;
  op.color = color;
  op.width = width;
  return op;
}

}  // namespace

PdfEditOverlayPainter::PdfEditOverlayPainter(const PdfMeasurementEditorController& controller,
                                             std::optional<std::string> unitSystem, Color areaColor,
                                             Color distanceColor, Color selectionColor, bool showLabels)
    : controller_(&controller),
      unitSystem_(std::move(unitSystem)),
      areaColor_(areaColor),
      distanceColor_(distanceColor),
      selectionColor_(selectionColor),
      showLabels_(showLabels) {}

std::shared_ptr<Annotation> PdfEditOverlayPainter::draftAnnotation() const {
  const auto& start = controller_->draftStart();
  const auto& end = controller_->draftEnd();
  // Both ends of the drag must be known before there is a shape to show.
  if (!start || !end) return nullptr;
  const AnnotationPaint paint{controller_->drawColor().argb, static_cast<float>(kDraftStrokeWidth), PaintStyle::stroke};
  switch (controller_->tool()) {
    case PdfMeasureTool::line:
      return std::make_shared<LinearAnnotation>(kDraftId, paint, AnnotationType::line, *start, *end);
    case PdfMeasureTool::rectangle:
      // The drag may go in any direction, so the corners are sorted: from (0.8, 0.6) to (0.2, 0.3)
      // gives left 0.2, top 0.3, right 0.8, bottom 0.6.
      return std::make_shared<RectangleAnnotation>(kDraftId, paint,
                                                   Rect2D{std::min(start->x, end->x), std::min(start->y, end->y),
                                                          std::max(start->x, end->x), std::max(start->y, end->y)});
    default:
      return nullptr;
  }
}

std::vector<OverlayPaintOp> PdfEditOverlayPainter::plan(Size2D size) const {
  std::vector<OverlayPaintOp> ops;
  PdfPageOverlayData record;
  record.scaleDenominator = controller_->scaleDenominator();
  record.paperFormat = controller_->paperFormat();
  record.annotations = controller_->annotations();
  // The draft joins only this local record, last, so it is drawn above the other annotations and
  // never enters the editor's own list.
  if (std::shared_ptr<Annotation> draft = draftAnnotation()) record.annotations.push_back(std::move(draft));
  if (!record.annotations.empty()) {
    // The page starts at (0, 0) with zoom 1, so these steps share the canvas units of the ones
    // added below.
    ops = PdfPageOverlayPainter::plan({0, 0, size.width, size.height}, areaColor_, record, distanceColor_, showLabels_,
                                      1, unitSystem_);
  }

  const Color draw = controller_->drawColor();
  std::vector<Point2D> vertices = controller_->polygonVertices();
  // Vertices are stored as fractions of the page: (0.5, 0.25) on a 600 by 800 page becomes (300,
  // 200).
  for (Point2D& vertex : vertices) vertex = {vertex.x * size.width, vertex.y * size.height};
  if (!vertices.empty()) {
    // The path is left open; the closing edge is neither drawn nor labelled while the polygon is
    // under construction.
    OverlayPaintOp path;
    path.kind = Kind::path;
    path.points = vertices;
    path.color = draw;
    path.width = kDraftStrokeWidth;
    ops.push_back(std::move(path));
    if (const auto& cursor = controller_->polygonCursor()) {
      OverlayPaintOp toCursor;
      toCursor.kind = Kind::segment;
      toCursor.points = {vertices.back(), {cursor->x * size.width, cursor->y * size.height}};
      toCursor.color = draw.withOpacity(kCursorOpacity);
      toCursor.width = kCursorStrokeWidth;
      ops.push_back(std::move(toCursor));
    }
    if (controller_->scaleDenominator() && controller_->paperFormat()) {
      // Only edges between placed vertices get a length, so three vertices give two labels and the
      // line to the cursor none.
      for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        const Point2D a = vertices[i];
        const Point2D b = vertices[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length < kMinimumEdgeLabelLength) continue;
        const double mm = pixelsToMM(size, controller_->paperFormat(), size, length, *controller_->scaleDenominator());
        // Scale and paper are the same for each edge, so a length that does not convert ends the
        // loop instead of skipping one edge. The negated test also catches NaN.
        if (!(mm > 0)) break;
        OverlayPaintOp label;
        label.kind = Kind::label;
        label.points = {{(a.x + b.x) / 2, (a.y + b.y) / 2}};
        label.text = formatMeasurement(unitSystem_, mm);
        label.label = {areaColor_, distanceColor_, false, length, false};
        ops.push_back(std::move(label));
      }
    }
    for (const Point2D& vertex : vertices) ops.push_back(circle(Kind::dot, vertex, kVertexRadius, draw));
    // Three vertices are the fewest that enclose an area, so the target for closing on the first
    // vertex appears only then.
    if (vertices.size() >= 3) {
      ops.push_back(circle(Kind::ring, vertices.front(), kCloseTargetRadius, draw, kCloseTargetStrokeWidth));
    }
  }

  if (std::shared_ptr<Annotation> selected = controller_->selectedAnnotation()) {
    for (const Point2D& point : selected->toAbsoluteCoordinates(size)) {
      ops.push_back(circle(Kind::dot, point, kHandleRadius, selectionColor_));
      // The white ring is stroked on the edge of the dot, from 5.25 to 6.75 out from the centre,
      // which sets the handle off from the page.
      ops.push_back(circle(Kind::ring, point, kHandleRadius, kWhite, kHandleRingWidth));
    }
  }
  return ops;
}

void PdfEditOverlayPainter::paint(cairo_t* canvas, Size2D size) const {
  PdfPageOverlayPainter::run(canvas, plan(size));
}

bool PdfEditOverlayPainter::shouldRepaint(const PdfEditOverlayPainter& old) const {
  // Compares which controller is used, not what it holds: edits inside the same controller give
  // false here.
  return controller_ != old.controller_ || unitSystem_ != old.unitSystem_ || areaColor_ != old.areaColor_ ||
         distanceColor_ != old.distanceColor_ || selectionColor_ != old.selectionColor_ ||
         showLabels_ != old.showLabels_;
}

}  // namespace tessarel
