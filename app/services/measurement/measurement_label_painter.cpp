/*
 * Works out the labels, highlights and polygon preview of the measurement overlay and draws them
 * with cairo. The constructors do the deciding: they read the overlay state, and for the labels
 * also the drawables, and fill a plan of texts and points, with lengths converted through
 * MeasurementLabelScale. The paint methods only draw that plan, so they show the state as it was
 * at construction, and a change needs a new painter.
 */
#include "app/services/measurement/measurement_label_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/services/measurement/measurement_label_renderer.h"
#include "app/services/measurement/measurement_scale.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"

namespace tessarel {

namespace {

constexpr double kMinLength = MeasurementLabelPainter::kMinLabelledLength;

Point2D midpoint(Point2D a, Point2D b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The ends lie half the scaled length from the centre, along the angle. Centre (100, 50), length
// 40, scale 1 and a quarter turn give (100, 30) and (100, 70).
std::pair<Point2D, Point2D> lineEnds(const LineDrawable& line) {
  const double half = line.length() * line.scale() / 2;
  const Point2D offset{std::cos(line.rotationAngle()) * half, std::sin(line.rotationAngle()) * half};
  const Point2D centre = line.position();
  return {{centre.x - offset.x, centre.y - offset.y}, {centre.x + offset.x, centre.y + offset.y}};
}

// Absolute halves keep left below right even for a negative size; addRectangleLabels takes the
// sides as differences and compares them with the minimum length.
Rect2D rectangleBox(const RectangleDrawable& rectangle) {
  const double halfWidth = std::abs(rectangle.size().width * rectangle.scale()) / 2;
  const double halfHeight = std::abs(rectangle.size().height * rectangle.scale()) / 2;
  const Point2D centre = rectangle.position();
  return {centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
}

// Puts the corners of a drag in any direction in order: from (90, 80) to (30, 20) gives left 30,
// top 20, right 90 and bottom 80.
Rect2D spanned(Point2D a, Point2D b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Goes round the box, so neighbouring points share a side and the highlight does not cross itself.
std::vector<Point2D> corners(Rect2D rect) {
  return {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
}

// Cairo takes channels from 0 to 1. The colour's own alpha is not used; the caller passes the
// opacity.
void setSource(cairo_t* cr, Color color, double opacity) {
  cairo_set_source_rgba(cr, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, opacity);
}

}  // namespace

MeasurementLabelScale::MeasurementLabelScale(Size2D imageSize, std::optional<std::string> paperFormat, Size2D viewSize,
                                             double scaleDenominator, std::optional<std::string> unitSystem)
    : imageSize_(imageSize),
      paperFormat_(std::move(paperFormat)),
      viewSize_(viewSize),
      scaleDenominator_(scaleDenominator),
      unitSystem_(std::move(unitSystem)) {}

double MeasurementLabelScale::toMM(double pixels) const {
  return pixelsToMM(imageSize_, paperFormat_, viewSize_, pixels, scaleDenominator_);
}

std::string MeasurementLabelScale::lengthText(double pixels) const {
  return formatMeasurement(unitSystem_, toMM(pixels));
}

std::optional<std::string> MeasurementLabelScale::areaText(const std::vector<Point2D>& points) const {
  if (!paperFormatSize(paperFormat_)) return std::nullopt;
  // The millimetres in one pixel, squared for an area: with k = 2, 50 square pixels are 200 square
  // millimetres.
  const double k = toMM(1);
  return formatArea(unitSystem_, shoelaceArea(points) * k * k);
}

void MeasurementLabelScale::addRectangleLabels(Rect2D rect, const std::string& areaPrefix,
                                               std::vector<MeasurementLabel>& labels) const {
  const double width = rect.right - rect.left;
  const double height = rect.bottom - rect.top;
  // Dropped only when both sides are too short; a long thin rectangle still gets its labels.
  if (width < kMinLength && height < kMinLength) return;
  const Point2D centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  const std::string widthText = lengthText(width);
  const std::string heightText = lengthText(height);
  // The width stands above and below the box, the height, turned, to its left and right. The
  // length of the side is passed as the maximum width, for the turned labels too, because they run
  // along it.
  labels.push_back({.text = widthText, .centre = {centre.x, rect.top - 14}, .maxWidth = width});
  labels.push_back({.text = widthText, .centre = {centre.x, rect.bottom + 14}, .maxWidth = width});
  labels.push_back({.text = heightText, .centre = {rect.left - 8, centre.y}, .maxWidth = height, .rotated = true});
  labels.push_back({.text = heightText, .centre = {rect.right + 8, centre.y}, .maxWidth = height, .rotated = true});
  // The area of the two sides as measured, the square of the pixel factor.
  if (paperFormatSize(paperFormat_)) {
    labels.push_back(
        {.text = areaPrefix + formatArea(unitSystem_, toMM(width) * toMM(height)), .centre = centre, .isArea = true});
  }
}

void MeasurementLabelScale::addLengthLabel(Point2D from, Point2D to, const std::string& prefix,
                                           std::vector<MeasurementLabel>& labels) const {
  const double length = distanceBetween(from, to);
  if (length < kMinLength) return;
  labels.push_back({.text = prefix + lengthText(length), .centre = midpoint(from, to), .maxWidth = length});
}

MeasurementLabelPainter::MeasurementLabelPainter(const MeasurementOverlayState& overlay, DrawableList drawables,
                                                 Colors colors)
    : colors_(colors) {
  // The scale below dereferences the optional sizes and the denominator, so this test has to come
  // first. When it fails the plan stays empty, highlights included.
  if (!overlay.canMeasure()) return;
  const MeasurementOverlayParams& params = overlay.params();
  const MeasurementLabelScale scale(*params.imageSize, params.paperFormat, *params.viewSize, *params.scaleDenominator,
                                    params.unitSystem);
  std::vector<MeasurementLabel>& labels = plan_.labels;
  const bool drawsShapes = params.tool == "line" || params.tool == "rectangle";

  auto nameOf = [](const std::map<int, std::string>& names, int index) {
    const auto found = names.find(index);
    return found == names.end() ? std::string() : found->second + ": ";
  };

  // The shape the canvas is creating under the pointer is labelled live, below.
  std::size_t count = drawables.size();
  // The shape in progress is the last drawable. Asking for at least one keeps the unsigned count
  // from wrapping round at 0.
  if (overlay.isDragging() && drawsShapes && count >= 1) --count;
  for (std::size_t position = 0; position < count; ++position) {
    const int index = static_cast<int>(position);
    // Edge lines get their lengths from the polygon loop further down; labelling them here would
    // show them twice.
    if (params.polygonEdgeIndices.contains(index)) continue;
    const Drawable& drawable = *drawables[position];
    const bool selected = params.selectedDrawableIndex == index;
    const bool hovered = overlay.hoveredDrawableIndex() == index;
    const bool labelled = params.showLabels || selected || hovered;
    // The name appears only on a selected or hovered shape, as in "Wall: " before the length; with
    // showLabels alone the measure stands by itself.
    const std::string prefix = selected || hovered ? nameOf(params.drawableDisplayNames, index) : std::string();
    if (const auto* line = dynamic_cast<const LineDrawable*>(&drawable)) {
      const auto [from, to] = lineEnds(*line);
      // Highlighted whatever its length, so a line too short for a label still shows that it is
      // selected.
      if (selected) plan_.highlights.push_back({.points = {from, to}});
      if (labelled) scale.addLengthLabel(from, to, prefix, labels);
    } else if (const auto* rectangle = dynamic_cast<const RectangleDrawable*>(&drawable)) {
      const Rect2D box = rectangleBox(*rectangle);
      if (selected) plan_.highlights.push_back({.points = corners(box), .closed = true});
      if (labelled) scale.addRectangleLabels(box, prefix, labels);
    } else if (const auto* stroke = dynamic_cast<const FreeStyleDrawable*>(&drawable)) {
      const PathPoints& path = stroke->path();
      if (!labelled || path.size() <= 2) continue;
      // The limits are those of rebuildMeasurementEntries, so a finished stroke can be labelled
      // here only if it gets an entry there.
      const double ends = distanceBetween(path.front(), path.back());
      // Ends that meet are a polygon's fill; ends far apart an open stroke.
      if (ends < 0.001 || ends > MeasurementOverlayState::kLoopCloseDistance) continue;
      const std::vector<Point2D> points(path.begin(), path.end());
      if (auto area = scale.areaText(points)) {
        labels.push_back({.text = *area, .centre = polygonCentroid(points), .isArea = true});
      }
    }
  }

  for (std::size_t position = 0; position < params.completedPolygons.size(); ++position) {
    const int index = static_cast<int>(position);
    const std::vector<Point2D>& vertices = params.completedPolygons[position];
    const bool selected = params.selectedPolygonIndex == index;
    const bool hovered = overlay.hoveredPolygonIndex() == index;
    if (selected && vertices.size() >= 3) plan_.highlights.push_back({.points = vertices, .closed = true});
    if (!(params.showLabels || selected || hovered) || vertices.size() <= 2) continue;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
      // The remainder leads from the last vertex back to the first: with four vertices, k = 3
      // joins vertex 3 to vertex 0.
      scale.addLengthLabel(vertices[k], vertices[(k + 1) % vertices.size()], "", labels);
    }
    if (auto area = scale.areaText(vertices)) {
      const std::string prefix = selected || hovered ? nameOf(params.polygonDisplayNames, index) : std::string();
      labels.push_back({.text = prefix + *area, .centre = polygonCentroid(vertices), .isArea = true});
    }
  }

  // The shape in progress is labelled from the overlay state instead of the drawables, and without
  // a name in front.
  if (params.tool == "line") {
    if (overlay.dragStart() && overlay.dragEnd())
      scale.addLengthLabel(*overlay.dragStart(), *overlay.dragEnd(), "", labels);
  } else if (params.tool == "rectangle") {
    if (overlay.dragStart() && overlay.dragEnd()) {
      scale.addRectangleLabels(spanned(*overlay.dragStart(), *overlay.dragEnd()), "", labels);
    }
  } else if (params.tool == "polygon") {
    const std::vector<Point2D>& vertices = params.currentPolygonVertices;
    // Starts at 1 and does not wrap, because the polygon is still open; the stretch from the last
    // vertex to the pointer belongs to PolygonPreviewPainter.
    for (std::size_t k = 1; k < vertices.size(); ++k) scale.addLengthLabel(vertices[k - 1], vertices[k], "", labels);
  } else if (params.tool == "draw") {
    const std::vector<Point2D>& points = overlay.liveFreeHandPoints();
    if (points.size() > 2 &&
        distanceBetween(points.front(), points.back()) <= MeasurementOverlayState::kLoopCloseDistance) {
      if (auto area = scale.areaText(points)) {
        labels.push_back({.text = *area, .centre = polygonCentroid(points), .isArea = true});
      }
    }
  }
}

void MeasurementLabelPainter::paint(cairo_t* cr) const {
  // Saving and restoring keeps the highlight's width, cap and colour out of the labels, which are
  // drawn second so that they lie on top.
  cairo_save(cr);
  cairo_set_line_width(cr, kHighlightWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  setSource(cr, colors_.highlight, kHighlightOpacity);
  for (const MeasurementHighlight& highlight : plan_.highlights) {
    if (highlight.points.empty()) continue;
    cairo_move_to(cr, highlight.points.front().x, highlight.points.front().y);
    for (std::size_t k = 1; k < highlight.points.size(); ++k) {
      cairo_line_to(cr, highlight.points[k].x, highlight.points[k].y);
    }
    // Closing joins the last side to the first with a corner; a line drawn back to the start would
    // leave two butt ends there.
    if (highlight.closed) cairo_close_path(cr);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  for (const MeasurementLabel& label : plan_.labels) {
    MeasurementLabelRenderer::drawLabel(cr, label.text, label.centre,
                                        {.areaColor = colors_.area,
                                         .distanceColor = colors_.distance,
                                         .isArea = label.isArea,
                                         .maxWidth = label.maxWidth,
                                         .rotated = label.rotated});
  }
}

PolygonPreviewPainter::PolygonPreviewPainter(const MeasurementOverlayState& overlay, Colors colors) : colors_(colors) {
  const MeasurementOverlayParams& params = overlay.params();
  const std::vector<Point2D>& vertices = params.currentPolygonVertices;
  // The preview needs a vertex to start from and a pointer to lead to; back() is undefined on an
  // empty list.
  if (vertices.empty() || !overlay.pointerPosition()) return;
  const Point2D from = vertices.back();
  const Point2D to = *overlay.pointerPosition();
  const double length = distanceBetween(from, to);
  // Keeps the division below away from a length of 0, when the pointer rests on the last vertex.
  if (length >= 1) {
    const Point2D unit{(to.x - from.x) / length, (to.y - from.y) / length};
    for (double start = 0; start < length; start += kDash + kGap) {
      // The last dash is cut at the pointer: if kDash were 8 and kGap 4, a length of 30 would give
      // 0 to 8, 12 to 20 and 24 to 30.
      const double end = std::min(start + kDash, length);
      plan_.dashes.push_back(
          {{from.x + unit.x * start, from.y + unit.y * start}, {from.x + unit.x * end, from.y + unit.y * end}});
    }
  }
  // The dashes need no scale but the length text does, so canMeasure is asked only here.
  if (length >= kMinLength && overlay.canMeasure()) {
    const MeasurementLabelScale scale(*params.imageSize, params.paperFormat, *params.viewSize, *params.scaleDenominator,
                                      params.unitSystem);
    plan_.lengthLabel =
        MeasurementLabel{.text = scale.lengthText(length), .centre = midpoint(from, to), .maxWidth = length};
  }
  // Three vertices are the fewest that enclose an area, so the ring round the first one appears
  // from then on. closeReady uses the ring's own radius, so it turns true just when the pointer is
  // on or inside the circle drawn.
  if (vertices.size() >= 3) {
    plan_.ringCentre = vertices.front();
    plan_.closeReady = distanceBetween(to, vertices.front()) <= kRingRadius;
  }
}

void PolygonPreviewPainter::paint(cairo_t* cr) const {
  cairo_save(cr);
  cairo_set_line_width(cr, kStrokeWidth);
  setSource(cr, colors_.line, 0.6);
  for (const auto& [from, to] : plan_.dashes) {
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
  }
  cairo_stroke(cr);
  if (plan_.ringCentre) {
    if (plan_.closeReady) {
      setSource(cr, colors_.closeReady, colors_.closeReady.opacity());
    } else {
      setSource(cr, colors_.line, 0.5);
    }
    // cairo_arc draws a line to the start of the arc from the current point, if there is one; a
    // new sub-path leaves none.
    cairo_new_sub_path(cr);
    cairo_arc(cr, plan_.ringCentre->x, plan_.ringCentre->y, kRingRadius, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Drawn after the restore, so the preview's line width and colour do not carry over to the text.
  if (plan_.lengthLabel) {
    MeasurementLabelRenderer::drawCentredText(cr, plan_.lengthLabel->text, plan_.lengthLabel->centre, colors_.label,
                                              kLabelFontSize, 700, plan_.lengthLabel->maxWidth, false);
  }
}

}  // namespace tessarel
