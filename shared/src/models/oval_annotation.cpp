/*
 * Reads, writes and describes an oval that is stored only as its bounding rectangle, in fractions
 * of the image size. One field table drives fromJson, toJson and toMap, so the three agree on the
 * keys. Centre, radii and area are worked out from the rectangle on each call and never stored, so
 * changing boundingRect changes every later result.
 */
#include "shared/src/models/oval_annotation.h"

#include "shared/src/models/annotation_fields.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// The agent was given areas with this value of pi; they stay comparable.
constexpr double kPi = 3.14159;

constexpr auto kOvalAnnotationFields =
    annotationFields(false, field("boundingRect", &OvalAnnotation::boundingRect, rectRule, kRequiredShapeValue),
                     field("expectedRadius", &OvalAnnotation::expectedRadius, number, kShapeValue));

}  // namespace

// The type is fixed here rather than taken as a parameter, so fromJson also starts out as an oval.
OvalAnnotation::OvalAnnotation(std::string id, AnnotationPaint paint, Rect2D boundingRect)
    : Annotation(std::move(id), paint, AnnotationType::oval), boundingRect(boundingRect) {}

// The empty id, paint and rectangle are only placeholders, there because the class has no default
// constructor; readFields then fills the record from the object.
OvalAnnotation OvalAnnotation::fromJson(const Json& object) {
  OvalAnnotation annotation("", {}, {});
  readFields<kOvalAnnotationFields>(annotation, expectObject(object, "annotation"));
  return annotation;
}

Json OvalAnnotation::toJson() const { return writeFields<kOvalAnnotationFields>(*this); }

FieldMap OvalAnnotation::toMap() const { return mapFields<kOvalAnnotationFields>(*this); }

// The corners come row by row, not around the outline, so joining them in this order would cross
// over. A rectangle from (0.2, 0.1) to (0.6, 0.5) on a 1000 x 500 size gives (200, 50), (600, 50),
// (200, 250), (600, 250) and the centre (400, 150).
std::vector<Point2D> OvalAnnotation::toAbsoluteCoordinates(Size2D size) const {
  const double left = boundingRect.left * size.width;
  const double right = boundingRect.right * size.width;
  const double top = boundingRect.top * size.height;
  const double bottom = boundingRect.bottom * size.height;
  return {{left, top}, {right, top}, {left, bottom}, {right, bottom}, {(left + right) / 2, (top + bottom) / 2}};
}

Json OvalAnnotation::toAIAnalysisFormat() const {
  const double radiusX = (boundingRect.right - boundingRect.left) / 2;
  const double radiusY = (boundingRect.bottom - boundingRect.top) / 2;
  const double pixelRadiusX = radiusX * scaleX();
  const double pixelRadiusY = radiusY * scaleY();
  const Point2D center{(boundingRect.left + boundingRect.right) / 2, (boundingRect.top + boundingRect.bottom) / 2};
  return {{"type", "elliptical"},
          {"annotationType", type.label()},
          {"center", pointJson(center)},
          {"boundingBox", rectJson(boundingRect)},
          {"radiusX", radiusX},
          {"radiusY", radiusY},
          {"pixelRadiusX", pixelRadiusX},
          {"pixelRadiusY", pixelRadiusY},
          {"averageRadius", (radiusX + radiusY) / 2},
          {"area", kPi * pixelRadiusX * pixelRadiusY},
          {"expectedRadius", jsonOrNull(expectedRadius)},
          {"unit", unitOr("pixels")},
          {"label", labelJson()},
          {"description", getAIDescription()}};
}

std::string OvalAnnotation::getAIDescription() const {
  const double pixelRadiusX = (boundingRect.right - boundingRect.left) / 2 * scaleX();
  const double pixelRadiusY = (boundingRect.bottom - boundingRect.top) / 2 * scaleY();
  const double centerX = (boundingRect.left + boundingRect.right) / 2;
  const double centerY = (boundingRect.top + boundingRect.bottom) / 2;
  std::string text = "Oval centered at (" + whole(centerX * scaleX()) + ", " + whole(centerY * scaleY()) +
                     ") with radii " + fixed(pixelRadiusX) + " x " + fixed(pixelRadiusY) +
                     " pixels, area: " + fixed(pixelRadiusX * kPi * pixelRadiusY) + " sq pixels";
  // The test is for presence, not value, so an expected radius of 0 is still mentioned.
  if (expectedRadius) text += " (expected radius: " + fixed(*expectedRadius) + " " + unitOr("units") + ")";
  return text + labelPart();
}

}  // namespace tessarel
