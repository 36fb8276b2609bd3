/*
 * Turns a two-point annotation into JSON, a field map, a bounding box, lengths and a text for an
 * AI model. One field table drives reading, writing and mapping, so the three agree on the keys.
 * The ends are held normalised; the length and the AI texts multiply them by scaleX() and
 * scaleY(), toAbsoluteCoordinates by the size its caller passes. None of this changes the stored
 * points.
 */
#include "shared/src/models/linear_annotation.h"

#include <algorithm>
#include <cmath>

#include "shared/src/models/annotation_fields.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// A member added to the class must be listed here too, or the JSON and the map pass it by.
constexpr auto kLinearAnnotationFields =
    annotationFields(true, field("startPoint", &LinearAnnotation::startPoint, pointRule, kRequiredShapeValue),
                     field("endPoint", &LinearAnnotation::endPoint, pointRule, kRequiredShapeValue),
                     field("expectedLength", &LinearAnnotation::expectedLength, number, kShapeValue));

}  // namespace

LinearAnnotation::LinearAnnotation(std::string id, AnnotationPaint paint, AnnotationType type, Point2D startPoint,
                                   Point2D endPoint)
    : Annotation(std::move(id), paint, type), startPoint(startPoint), endPoint(endPoint) {}

LinearAnnotation LinearAnnotation::fromJson(const Json& object) {
  // Starting values for the read below; the type given here is the one that stays when "type" is
  // unknown.
  LinearAnnotation annotation("", {}, AnnotationType::line, {}, {});
  readFields<kLinearAnnotationFields>(annotation, expectObject(object, "annotation"));
  return annotation;
}

Json LinearAnnotation::toJson() const { return writeFields<kLinearAnnotationFields>(*this); }

FieldMap LinearAnnotation::toMap() const { return mapFields<kLinearAnnotationFields>(*this); }

Rect2D LinearAnnotation::getBoundingBox() const {
  // The end may lie left of or above the start, so each side is picked apart: (0.8, 0.1) to (0.2,
  // 0.5) gives 0.2, 0.1, 0.8, 0.5.
  return {std::min(startPoint.x, endPoint.x), std::min(startPoint.y, endPoint.y), std::max(startPoint.x, endPoint.x),
          std::max(startPoint.y, endPoint.y)};
}

// Each axis is scaled before the root is taken, since width and height may differ. With both
// scales 1000, (0.1, 0.2) to (0.4, 0.6) gives 300 and 400, so 500; with both scales 1 it gives
// 0.5.
double LinearAnnotation::calculatePixelLength() const {
  const double dx = endPoint.x * scaleX() - startPoint.x * scaleX();
  const double dy = endPoint.y * scaleY() - startPoint.y * scaleY();
  return std::sqrt(dx * dx + dy * dy);
}

std::vector<Point2D> LinearAnnotation::toAbsoluteCoordinates(Size2D size) const {
  return {{startPoint.x * size.width, startPoint.y * size.height}, {endPoint.x * size.width, endPoint.y * size.height}};
}

Json LinearAnnotation::toAIAnalysisFormat() const {
  return {{"type", "linear"},
          {"annotationType", type.label()},
          {"startPoint", pointJson(startPoint)},
          {"endPoint", pointJson(endPoint)},
          {"length", calculatePixelLength()},
          {"expectedLength", jsonOrNull(expectedLength)},
          {"unit", unitOr("pixels")},
          {"label", labelJson()},
          {"description", getAIDescription()}};
}

std::string LinearAnnotation::getAIDescription() const {
  std::string text = std::string(type.phrase()) + " from (" + whole(startPoint.x * scaleX()) + ", " +
                     whole(startPoint.y * scaleY()) + ") to (" + whole(endPoint.x * scaleX()) + ", " +
                     whole(endPoint.y * scaleY()) + "), pixel distance: " + fixed(calculatePixelLength());
  if (expectedLength) text += " (expected: " + fixed(*expectedLength) + " " + unitOr("units") + ")";
  return text + labelPart();
}

}  // namespace tessarel
