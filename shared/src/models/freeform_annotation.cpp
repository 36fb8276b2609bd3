/*
 * Freehand paths are measured, converted and described here. The points stay normalised to the
 * image, and area and perimeter are computed from them on each call, so a change to the points
 * needs no refresh. The pixel variants scale those results by the reference size when there is
 * one. The JSON analysis and the sentence for the AI both draw on these measures, while storage
 * goes through the field table.
 */
#include "shared/src/models/freeform_annotation.h"

#include <algorithm>
#include <cmath>

#include "shared/src/models/annotation_fields.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

Json pointsJson(const std::vector<Point2D>& points) {
  Json list = Json::array();
  for (const Point2D& point : points) list.push_back(pointJson(point));
  return list;
}

constexpr auto kFreeformAnnotationFields =
    annotationFields(false, field("points", &FreeformAnnotation::points, pointsRule, kRequiredShapeValue),
                     field("isClosed", &FreeformAnnotation::isClosed, flag, kShapeValue),
                     field("expectedPerimeter", &FreeformAnnotation::expectedPerimeter, number, kShapeValue),
                     field("expectedArea", &FreeformAnnotation::expectedArea, number, kShapeValue));

}  // namespace

// In the initialisers "points" means the parameter, which is empty once moved; code added to the
// body must not read it.
FreeformAnnotation::FreeformAnnotation(std::string id, AnnotationPaint paint, std::vector<Point2D> points,
                                       bool isClosed)
    : Annotation(std::move(id), paint, AnnotationType::freeform), points(std::move(points)), isClosed(isClosed) {}

FreeformAnnotation FreeformAnnotation::fromJson(const Json& object) {
  // The type has no default constructor, so empty values stand in until the table fills the
  // record.
  FreeformAnnotation annotation("", {}, {}, false);
  readFields<kFreeformAnnotationFields>(annotation, expectObject(object, "annotation"));
  return annotation;
}

Json FreeformAnnotation::toJson() const { return writeFields<kFreeformAnnotationFields>(*this); }

FieldMap FreeformAnnotation::toMap() const { return mapFields<kFreeformAnnotationFields>(*this); }

Rect2D FreeformAnnotation::getBoundingBox() const {
  if (points.empty()) return {};
  // Starting from the first point matters: with (0.4, 0.5) and (0.6, 0.2) the box is 0.4, 0.2,
  // 0.6, 0.5, whereas a zero start would pin left and top to 0.
  Rect2D box{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const Point2D& point : points) {
    box.left = std::min(box.left, point.x);
    box.top = std::min(box.top, point.y);
    box.right = std::max(box.right, point.x);
    box.bottom = std::max(box.bottom, point.y);
  }
  return box;
}

// This is the shoelace formula. The corners (0, 0), (0.5, 0), (0.5, 0.5), (0, 0.5) sum to 0.5, and
// half of that is the area, 0.25.
double FreeformAnnotation::calculateArea() const {
  if (!isClosed || points.size() <= 2) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point2D& a = points[i];
    // The modulo pairs the last point with the first, which closes the outline.
    const Point2D& b = points[(i + 1) % points.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  // The sign of the sum depends on the drawing direction, so it is dropped.
  return std::fabs(sum / 2);
}

double FreeformAnnotation::calculatePerimeter() const {
  if (points.size() < 2) return 0;
  double perimeter = 0;
  for (std::size_t i = 1; i < points.size(); ++i) perimeter += distanceBetween(points[i - 1], points[i]);
  // With two points the closing segment would retrace the only one and double the length. A square
  // of side 0.5 measures 2 closed and 1.5 open.
  if (isClosed && points.size() >= 3) perimeter += distanceBetween(points.back(), points.front());
  return perimeter;
}

double FreeformAnnotation::pixelPerimeter() const {
  // The width alone scales the perimeter, on both axes, as the agent has always been told.
  return referenceSize ? calculatePerimeter() * referenceSize->width : calculatePerimeter();
}

// Each axis is normalised by its own length, so the area takes both factors: 0.25 at 400 by 300
// becomes 30000.
double FreeformAnnotation::pixelArea() const {
  return referenceSize ? calculateArea() * referenceSize->width * referenceSize->height : calculateArea();
}

std::vector<Point2D> FreeformAnnotation::toAbsoluteCoordinates(Size2D size) const {
  std::vector<Point2D> scaled;
  scaled.reserve(points.size());
  for (const Point2D& point : points) scaled.push_back({point.x * size.width, point.y * size.height});
  return scaled;
}

// "perimeter" stays normalised beside "pixelPerimeter", while "area" holds the scaled value. Unset
// expectations are written as null, so the keys are always there.
Json FreeformAnnotation::toAIAnalysisFormat() const {
  return {{"type", "freeform"},
          {"annotationType", type.label()},
          {"points", pointsJson(points)},
          {"pointCount", points.size()},
          {"isClosed", isClosed},
          {"perimeter", calculatePerimeter()},
          {"pixelPerimeter", pixelPerimeter()},
          {"area", pixelArea()},
          {"expectedPerimeter", jsonOrNull(expectedPerimeter)},
          {"expectedArea", jsonOrNull(expectedArea)},
          {"unit", unitOr("pixels")},
          {"label", labelJson()},
          {"description", getAIDescription()}};
}

std::string FreeformAnnotation::getAIDescription() const {
  const Rect2D box = getBoundingBox();
  std::string text = "Freeform path with " + std::to_string(points.size()) + " points, " +
                     (isClosed ? "closed" : "open") + " shape, perimeter: " + fixed(pixelPerimeter()) + " pixels";
  if (isClosed) text += ", area: " + fixed(pixelArea()) + " sq pixels";
  text += ", bounding box: (" + whole(box.left * scaleX()) + ", " + whole(box.top * scaleY()) + ") to (" +
          whole(box.right * scaleX()) + ", " + whole(box.bottom * scaleY()) + ")";
  // One expectation is enough to add this part; the other then goes through the "unknown" form.
  // The fallback unit is "units" here but "pixels" in the JSON.
  if (expectedPerimeter || expectedArea) {
    text += " (expected perimeter: " + fixedOrUnknown(expectedPerimeter) + ", area: " + fixedOrUnknown(expectedArea) +
            " " + unitOr("units") + ")";
  }
  return text + labelPart();
}

}  // namespace tessarel
