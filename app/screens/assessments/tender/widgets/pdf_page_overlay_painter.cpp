/*
 * Converts a page's annotations into drawing steps with measured labels, then replays such steps
 * with cairo and Pango. plan enlarges the page rectangle by the zoom and passes each visible
 * annotation to paintAnnotation, which appends glow, outline and labels to one shared list. paint
 * plans, scales the canvas back by the same zoom and hands the list to run. Step order is stacking
 * order, so whatever is appended later lies on top.
 */
#include "app/screens/assessments/tender/widgets/pdf_page_overlay_painter.h"

#include "app/services/measurement/measurement_label_sprites.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/services/measurement/measurement_scale.h"
#include "shared/src/models/freeform_annotation.h"

namespace tessarel {

namespace {

using Kind = OverlayPaintOp::Kind;

// The inputs of one plan call, bundled for the helpers. It holds references to the caller's
// arguments and to the growing step list, so it must not outlive that call. The list can be
// appended to even through a const Context.
struct Context {
  Rect2D rect;  // the page, zoomed
  Color areaColor;
  Color distanceColor;
  bool showLabels;
  const std::optional<std::string>& unitSystem;
  const PdfPageOverlayData& overlay;
  const PdfPageOverlayHighlight& highlight;
  std::vector<OverlayPaintOp>& ops;
};

Point2D midpoint(Point2D a, Point2D b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Gives none unless the metadata is an object with a string under "type". Comparing that none with
// "text" or "polygon" is simply false, so callers need no check of their own.
std::optional<std::string> metadataType(const Annotation& annotation) {
  if (!annotation.metadata.is_object()) return std::nullopt;
  const auto found = annotation.metadata.find("type");
  if (found == annotation.metadata.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Millimetres per drawing unit on this page, or none without a scale above 0 and a paper format of A0 to A4.
std::optional<double> millimetresPerUnit(const Context& context) {
  const std::optional<double>& denominator = context.overlay.scaleDenominator;
  // The negated comparison turns away NaN as well as 0 and negative scales.
  if (!denominator || !(*denominator > 0) || !paperFormatSize(context.overlay.paperFormat)) return std::nullopt;
  const Size2D size{context.rect.right - context.rect.left, context.rect.bottom - context.rect.top};
  // Measured against the zoomed page, because the lengths this factor is multiplied with are in
  // zoomed units too.
  return pixelsToMM(size, context.overlay.paperFormat, size, 1, *denominator);
}

// Both colours travel in the label options with the isArea flag; the step's own colour and width
// stay at their defaults.
void addLabel(const Context& context, std::string text, Point2D anchor, bool isArea, std::optional<double> maxWidth,
              bool rotated = false) {
  OverlayPaintOp op;
  op.kind = Kind::label;
  op.points = {anchor};
  op.text = std::move(text);
  op.label = {context.areaColor, context.distanceColor, isArea, maxWidth, rotated};
  context.ops.push_back(std::move(op));
}

// A label "Wall" puts "Wall: " before the measurement; a missing or empty label leaves the
// measurement alone.
std::string named(const Annotation& annotation, std::string measurement) {
  if (annotation.label && !annotation.label->empty()) return *annotation.label + ": " + measurement;
  return measurement;
}

void addOutline(const Context& context, Kind kind, std::vector<Point2D> points, bool closed, Color color,
                double width) {
  OverlayPaintOp op;
  op.kind = kind;
  op.points = std::move(points);
  op.closed = closed;
  op.color = color;
  op.width = width;
  context.ops.push_back(std::move(op));
}

// Appends the steps for one annotation. An annotation with too few points for its type returns
// before anything is added, so no partial shape is planned. Highlighting changes width and perhaps
// colour, never the geometry or the measured values.
void paintAnnotation(const Context& context, const Annotation& annotation, bool highlighted, bool cad) {
  const Size2D size{context.rect.right - context.rect.left, context.rect.bottom - context.rect.top};
  std::vector<Point2D> points = annotation.toAbsoluteCoordinates(size);
  if (points.empty()) return;
  // toAbsoluteCoordinates knows only the page size, so the page's zoomed origin is added here.
  for (Point2D& point : points) point = {point.x + context.rect.left, point.y + context.rect.top};

  double width =
      annotation.paint.strokeWidth > 0 ? annotation.paint.strokeWidth : PdfPageOverlayPainter::kDefaultStrokeWidth;
  // An unset stroke width that is highlighted becomes 3 + 4 = 7, and its glow below 7 + 6 = 13.
  if (highlighted) width += PdfPageOverlayPainter::kHighlightExtraWidth;
  // Without a highlight colour a highlighted annotation is only thicker: it keeps its own colour
  // and has no glow.
  const bool glow = highlighted && context.highlight.highlightColor.has_value();
  const Color color = glow ? *context.highlight.highlightColor : Color{annotation.paint.color};
  const std::optional<std::string> type = metadataType(annotation);
  const bool named_ = annotation.label && !annotation.label->empty();
  const std::optional<double> mmPerUnit = millimetresPerUnit(context);
  const std::string cadMark = cad ? PdfPageOverlayPainter::kCadMark : "";

  // The outline's shape, or none: stroked once as the glow and once as itself.
  Kind kind = Kind::path;
  std::vector<Point2D> shape;
  bool closed = false;
  switch (annotation.type) {
    case AnnotationType::line:
    case AnnotationType::arrow:
    case AnnotationType::doubleArrow:
      if (points.size() < 2) return;
      kind = Kind::segment;
      shape = {points[0], points[1]};
      break;
    case AnnotationType::rectangle:
      if (points.size() < 4) return;
      kind = Kind::rectangle;
      // Points 0 and 3 are taken as opposite corners. The oval below relies on the same point
      // order.
      shape = {points[0], points[3]};
      break;
    case AnnotationType::oval:
      if (points.size() < 4) return;
      kind = Kind::ellipse;
      shape = {points[0], points[3]};
      break;
    case AnnotationType::freeform: {
      // A named text annotation is its label: it is written at the first point and gets no
      // outline, glow or measurement. With labels hidden it adds nothing. One without a name
      // carries on as an ordinary path.
      if (type == "text" && named_) {
        if (context.showLabels) {
          OverlayPaintOp op;
          op.kind = Kind::text;
          op.points = {points[0]};
          op.text = *annotation.label;
          op.color = Color{annotation.paint.color};
          context.ops.push_back(std::move(op));
        }
        return;
      }
      const auto* freeform = dynamic_cast<const FreeformAnnotation*>(&annotation);
      // Any one of three signs closes the path: the annotation's own flag, the "polygon" type, or
      // at least three points whose ends nearly meet. A gap of 29 closes it and a gap of exactly
      // 30 does not.
      closed =
          (freeform && freeform->isClosed) || type == "polygon" ||
          (points.size() >= 3 && distanceBetween(points.front(), points.back()) < PdfPageOverlayPainter::kCloseGap);
      kind = Kind::path;
      shape = points;
      break;
    }
  }
  // The glow goes in first so that the outline lies over its middle and only the faint rim shows.
  if (glow) {
    addOutline(context, kind, shape, closed,
               context.highlight.highlightColor->withOpacity(PdfPageOverlayPainter::kGlowOpacity),
               width + PdfPageOverlayPainter::kGlowExtraWidth);
  }
  addOutline(context, kind, shape, closed, color, width);
  if (!context.showLabels) return;

  const double minimum = PdfPageOverlayPainter::kMinimumLabelledLength;
  if (kind == Kind::segment) {
    const double length = distanceBetween(shape[0], shape[1]);
    // A line too short to carry text, or a page without a usable scale, gets no label, not even
    // the annotation's name.
    if (length >= minimum && mmPerUnit) {
      addLabel(context, named(annotation, formatMeasurement(context.unitSystem, length * *mmPerUnit) + cadMark),
               midpoint(shape[0], shape[1]), false, length);
    }
  } else if (kind == Kind::rectangle) {
    // The corners can come in any order, so the sides are sorted before the labels are placed
    // around them.
    const double left = std::min(shape[0].x, shape[1].x);
    const double right = std::max(shape[0].x, shape[1].x);
    const double top = std::min(shape[0].y, shape[1].y);
    const double bottom = std::max(shape[0].y, shape[1].y);
    const double w = right - left;
    const double h = bottom - top;
    // One long side is enough: a 200 by 3 rectangle still gets all five labels.
    if ((w >= minimum || h >= minimum) && mmPerUnit) {
      const double cx = (left + right) / 2;
      const double cy = (top + bottom) / 2;
      const std::string widthText = formatMeasurement(context.unitSystem, w * *mmPerUnit);
      const std::string heightText = formatMeasurement(context.unitSystem, h * *mmPerUnit);
      // For corners (100, 100) and (300, 200) the width stands at (200, 86) and (200, 214), the
      // height, rotated, at (92, 150) and (308, 150), and the area at (200, 150).
      addLabel(context, widthText, {cx, top - 14}, false, w);
      addLabel(context, widthText, {cx, bottom + 14}, false, w);
      addLabel(context, heightText, {left - 8, cy}, false, h, true);
      addLabel(context, heightText, {right + 8, cy}, false, h, true);
      // The factor applies once per side, giving square millimetres: 200 by 100 units at 10 mm
      // each is 2000 * 1000 = 2,000,000.
      const double area = w * *mmPerUnit * h * *mmPerUnit;
      addLabel(context, named(annotation, formatArea(context.unitSystem, area) + cadMark), {cx, cy}, true,
               std::nullopt);
    }
  } else if (kind == Kind::path) {
    if (closed && shape.size() >= 3) {
      // Only drawn polygons have their edges labelled; other closed paths show just the area.
      if (type == "polygon") {
        for (std::size_t i = 0; i < shape.size(); ++i) {
          const Point2D a = shape[i];
          // The modulo joins the last point to the first, so the closing edge is measured as well.
          const Point2D b = shape[(i + 1) % shape.size()];
          const double length = distanceBetween(a, b);
          if (length < minimum) continue;
          // The scale belongs to the page, so if it is missing for one edge it is missing for all
          // of them.
          if (!mmPerUnit) break;
          addLabel(context, formatMeasurement(context.unitSystem, length * *mmPerUnit), midpoint(a, b), false, length);
        }
      }
      if (mmPerUnit) {
        // The shoelace area is in square units, hence the factor twice.
        const double area = shoelaceArea(shape) * *mmPerUnit * *mmPerUnit;
        addLabel(context, named(annotation, formatArea(context.unitSystem, area) + cadMark), polygonCentroid(shape),
                 true, std::nullopt);
        // The name is already part of the area text; going on would write it a second time at the
        // same centroid.
        return;
      }
    }
    // Reached by open paths and by closed ones without a scale: they show the bare name, if there
    // is one.
    if (named_) addLabel(context, *annotation.label, polygonCentroid(shape), false, std::nullopt);
  }
}

void setSource(cairo_t* canvas, Color color) {
  // The colour channels run from 0 to 255 and cairo wants 0 to 1; the opacity is passed on as it
  // is.
  cairo_set_source_rgba(canvas, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
}

void drawText(cairo_t* canvas, const OverlayPaintOp& op) {
  PangoLayout* layout = pango_cairo_create_layout(canvas);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "Sans");
  pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  // An absolute size is in device units, not points, so the text does not depend on the font
  // resolution.
  pango_font_description_set_absolute_size(font, 16 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  // The layout keeps its own copy of the description, so this one can be freed at once. The layout
  // itself is released at the end.
  pango_font_description_free(font);
  pango_layout_set_height(layout, -2);  // at most two lines
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_text(layout, op.text.c_str(), -1);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  setSource(canvas, op.color);
  // Pango draws from the top left corner, so half the measured size is taken off: a text of 80 by
  // 20 centred on (200, 100) starts at (160, 90).
  cairo_move_to(canvas, op.points[0].x - width / 2.0, op.points[0].y - height / 2.0);
  pango_cairo_show_layout(canvas, layout);
  g_object_unref(layout);
}

}  // namespace

// Infinity and NaN count as 1 too, which keeps the 1 / zoom in paint finite and above 0.
double PdfPageOverlayPainter::effectiveZoom(double zoom) { return zoom > 0 && std::isfinite(zoom) ? zoom : 1; }

std::vector<OverlayPaintOp> PdfPageOverlayPainter::plan(Rect2D pageRect, Color areaColor,
                                                        const PdfPageOverlayData& overlay, Color distanceColor,
                                                        bool showLabels, double zoom,
                                                        const std::optional<std::string>& unitSystem,
                                                        const PdfPageOverlayHighlight& highlight) {
  std::vector<OverlayPaintOp> ops;
  if (!overlay.hasAnnotations()) return ops;
  const double z = effectiveZoom(zoom);
  // Origin and size are both scaled: a page from 10 to 110 at zoom 2 spans 20 to 220, and the 1 /
  // 2 scale in paint brings it back to 10 to 110.
  const Rect2D zoomed{pageRect.left * z, pageRect.top * z, pageRect.left * z + (pageRect.right - pageRect.left) * z,
                      pageRect.top * z + (pageRect.bottom - pageRect.top) * z};
  const Context context{zoomed, areaColor, distanceColor, showLabels, unitSystem, overlay, highlight, ops};
  // An unset id list matches nothing, and neither does an annotation without an id.
  auto isIn = [](const std::optional<std::set<std::string>>& ids, const Annotation& annotation) {
    return ids && annotation.id && ids->contains(*annotation.id);
  };
  auto draw = [&](const std::shared_ptr<Annotation>& annotation) {
    if (!annotation) return;
    const bool cad = annotation->id && overlay.cadAnnotationIds.contains(*annotation->id);
    paintAnnotation(context, *annotation, isIn(highlight.highlightedAnnotationIds, *annotation), cad);
  };
  // Agent annotations lie over the page's own, and index annotations over both.
  for (const auto& annotation : overlay.annotations) draw(annotation);
  for (const auto& annotation : overlay.agentAnnotations) draw(annotation);
  for (const auto& annotation : overlay.indexAnnotations) {
    // The filter below reads the annotation before draw can test it, so null entries are skipped
    // here.
    if (!annotation) continue;
    // Index annotations stay hidden unless all are asked for or this one is highlighted or used.
    if (highlight.showAllIndexAnnotations || isIn(highlight.highlightedAnnotationIds, *annotation) ||
        isIn(highlight.usedIndexAnnotationIds, *annotation)) {
      draw(annotation);
    }
  }
  return ops;
}

void PdfPageOverlayPainter::paint(cairo_t* canvas, Rect2D pageRect, Color areaColor, const PdfPageOverlayData& overlay,
                                  Color distanceColor, bool showLabels, double zoom,
                                  std::optional<std::string> unitSystem, const PdfPageOverlayHighlight& highlight) {
  const std::vector<OverlayPaintOp> ops =
      plan(pageRect, areaColor, overlay, distanceColor, showLabels, zoom, unitSystem, highlight);
  if (ops.empty()) return;
  // This must be the same effective zoom that plan used, or the drawing would no longer line up
  // with the page.
  const double z = effectiveZoom(zoom);
  cairo_save(canvas);
  cairo_scale(canvas, 1 / z, 1 / z);
  run(canvas, ops);
  cairo_restore(canvas);
}

// Each step runs between its own save and restore, so line style, colour and transform do not leak
// into the next step or back to the caller.
void PdfPageOverlayPainter::run(cairo_t* canvas, const std::vector<OverlayPaintOp>& ops) {
  for (const OverlayPaintOp& op : ops) {
    if (op.points.empty()) continue;
    cairo_save(canvas);
    cairo_set_line_cap(canvas, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(canvas, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(canvas, op.width);
    setSource(canvas, op.color);
    const Point2D a = op.points[0];
    // A step with one point, such as a dot or a label, uses it for both; this avoids reading past
    // the end.
    const Point2D b = op.points.size() > 1 ? op.points[1] : a;
    switch (op.kind) {
      case Kind::segment:
        cairo_move_to(canvas, a.x, a.y);
        cairo_line_to(canvas, b.x, b.y);
        cairo_stroke(canvas);
        break;
      case Kind::rectangle:
        cairo_rectangle(canvas, std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        cairo_stroke(canvas);
        break;
      case Kind::ellipse: {
        const double rx = std::abs(b.x - a.x) / 2;
        const double ry = std::abs(b.y - a.y) / 2;
        // A flat ellipse is skipped because scaling by 0 makes the matrix singular, which puts the
        // cairo context into an error state and stops later drawing.
        if (rx > 0 && ry > 0) {
          cairo_save(canvas);
          cairo_translate(canvas, (a.x + b.x) / 2, (a.y + b.y) / 2);
          cairo_scale(canvas, rx, ry);
          cairo_arc(canvas, 0, 0, 1, 0, 2 * std::numbers::pi);
          // The transform is undone before stroking so that the line keeps an even width; stroked
          // under the scale, it would be stretched with the unit circle. The path survives the
          // restore, as it is not part of the saved state.
          cairo_restore(canvas);
          cairo_stroke(canvas);
        }
        break;
      }
      case Kind::path:
        cairo_move_to(canvas, a.x, a.y);
        for (std::size_t i = 1; i < op.points.size(); ++i) cairo_line_to(canvas, op.points[i].x, op.points[i].y);
        if (op.closed) cairo_close_path(canvas);
        cairo_stroke(canvas);
        break;
      case Kind::label:
        MeasurementLabelSprites::drawLabel(canvas, op.text, a, op.label);
        break;
      case Kind::text:
        drawText(canvas, op);
        break;
      case Kind::dot:
        cairo_arc(canvas, a.x, a.y, op.radius, 0, 2 * std::numbers::pi);
        cairo_fill(canvas);
        break;
      case Kind::ring:
        cairo_arc(canvas, a.x, a.y, op.radius, 0, 2 * std::numbers::pi);
        cairo_stroke(canvas);
        break;
    }
    cairo_restore(canvas);
  }
}

}  // namespace tessarel
