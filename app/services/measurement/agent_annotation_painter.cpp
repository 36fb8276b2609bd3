/*
 * Draws in two stages: plan() turns the inputs into shapes and labels in area coordinates without
 * touching cairo, and paint() plans afresh for its area and draws the result. The inputs are set
 * at construction and only read afterwards, so a plan depends on them and the area alone. Shapes
 * are all drawn before the first label, which keeps text above the lines of later annotations.
 */
#include "app/services/measurement/agent_annotation_painter.h"

#include <cmath>

#include "app/services/measurement/measurement_label_renderer.h"
#include "app/services/measurement/measurement_scale.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/rectangle_annotation.h"

namespace tessarel {

namespace {

// An empty label counts as none, so a line or rectangle with one can still get its measurement.
bool hasText(const std::optional<std::string>& label) { return label && !label->empty(); }

}  // namespace

AgentAnnotationPainter::Plan AgentAnnotationPainter::plan(Size2D area) const {
  Plan plan;
  if (inputs_.annotations.empty()) return plan;
  const Rect2D fitted = computeFittedImageRect(inputs_.imageSize, area);
  const double width = fitted.right - fitted.left;
  const double height = fitted.bottom - fitted.top;
  auto map = [&](Point2D point) { return Point2D{fitted.left + point.x * width, fitted.top + point.y * height}; };
  // Measurements need both the denominator and the paper format; without either, only names are
  // shown.
  const bool measurable = inputs_.scaleDenominator && inputs_.paperFormat;
  const std::optional<MeasurementLabelScale> scale =
      measurable ? std::optional<MeasurementLabelScale>(std::in_place, inputs_.imageSize, inputs_.paperFormat, area,
                                                        *inputs_.scaleDenominator, inputs_.unitSystem)
                 : std::nullopt;

  for (std::size_t index = 0; index < inputs_.annotations.size(); ++index) {
    // Entries must not be null, as they are dereferenced without a check.
    const Annotation& annotation = *inputs_.annotations[index];
    // An empty hoveredIndex compares unequal to every index, so without a hover showLabels alone
    // decides.
    const bool emphasised = inputs_.hoveredIndex == static_cast<int>(index) || inputs_.showLabels;
    const bool named = emphasised && hasText(annotation.label);
    if (const auto* line = dynamic_cast<const LinearAnnotation*>(&annotation)) {
      const Point2D from = map(line->startPoint);
      const Point2D to = map(line->endPoint);
      plan.shapes.push_back({.points = {from, to}, .paint = annotation.paint});
      if (named) {
        // The name sits at the middle of the mapped line: (100, 50) to (300, 150) gives (200,
        // 100).
        plan.labels.push_back({.text = *annotation.label, .centre = {(from.x + to.x) / 2, (from.y + to.y) / 2}});
      } else if (scale) {
        scale->addLengthLabel(from, to, "", plan.labels);
      }
    } else if (const auto* freeform = dynamic_cast<const FreeformAnnotation*>(&annotation)) {
      // Fewer than two points make no line, and skipping here drops the name as well.
      if (freeform->points.size() < 2) continue;
      Shape shape{.closed = freeform->isClosed, .paint = annotation.paint};
      for (Point2D point : freeform->points) shape.points.push_back(map(point));
      plan.shapes.push_back(std::move(shape));
      if (named) {
        const Rect2D box = freeform->getBoundingBox();
        // The centre is taken in image fractions and then mapped. The mapping is linear, so this
        // equals the centre of the mapped box. A freeform has no measurement to fall back on.
        plan.labels.push_back(
            {.text = *annotation.label, .centre = map({(box.left + box.right) / 2, (box.top + box.bottom) / 2})});
      }
    } else if (const auto* rectangle = dynamic_cast<const RectangleAnnotation*>(&annotation)) {
      const Point2D topLeft = map({rectangle->rectangle.left, rectangle->rectangle.top});
      const Point2D bottomRight = map({rectangle->rectangle.right, rectangle->rectangle.bottom});
      // Puts the corners in order whichever way they are stored, because the size checks below
      // need a positive width and height.
      const Rect2D box{std::min(topLeft.x, bottomRight.x), std::min(topLeft.y, bottomRight.y),
                       std::max(topLeft.x, bottomRight.x), std::max(topLeft.y, bottomRight.y)};
      // The corners run around the box, and closing the path adds the fourth edge.
      plan.shapes.push_back(
          {.points = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}},
           .closed = true,
           .paint = annotation.paint});
      // A name is placed whatever the size of the box, while measurements need both sides to reach
      // the minimum length.
      if (named) {
        plan.labels.push_back(
            {.text = *annotation.label, .centre = {(box.left + box.right) / 2, (box.top + box.bottom) / 2}});
      } else if (scale && box.right - box.left >= MeasurementLabelPainter::kMinLabelledLength &&
                 box.bottom - box.top >= MeasurementLabelPainter::kMinLabelledLength) {
        scale->addRectangleLabels(box, "", plan.labels);
      }
    }
  }
  return plan;
}

void AgentAnnotationPainter::paint(cairo_t* cr, Size2D area) const {
  const Plan planned = plan(area);
  for (const Shape& shape : planned.shapes) {
    if (shape.points.empty()) continue;
    // Save and restore keep this shape's colour and line width from reaching the next one or the
    // caller.
    cairo_save(cr);
    const Color color{shape.paint.color};
    // Cairo takes channels from 0 to 1, so 255 becomes 1.0; the opacity is passed on undivided.
    cairo_set_source_rgba(cr, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
    cairo_set_line_width(cr, shape.paint.strokeWidth);
    cairo_move_to(cr, shape.points.front().x, shape.points.front().y);
    for (std::size_t k = 1; k < shape.points.size(); ++k) cairo_line_to(cr, shape.points[k].x, shape.points[k].y);
    if (shape.closed) cairo_close_path(cr);
    // An open path is stroked even in fill style, because cairo_fill would close it implicitly.
    // Both calls also clear the path, so the next shape starts with none.
    if (shape.paint.style == PaintStyle::fill && shape.closed) {
      cairo_fill(cr);
    } else {
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  for (const MeasurementLabel& label : planned.labels) {
    MeasurementLabelRenderer::drawLabel(cr, label.text, label.centre,
                                        {.isArea = label.isArea, .maxWidth = label.maxWidth, .rotated = label.rotated});
  }
}

}  // namespace tessarel
