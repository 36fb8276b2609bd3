/*
 * Reads, writes and describes a rectangle whose edges are held as fractions of the image size. One
 * field list drives fromJson, toJson and toMap, so a field added there reaches all three. The
 * coordinates and both analysis outputs are computed from the edges on each call and nothing is
 * cached, so a changed rectangle shows at once.
 */
#include "shared/src/models/rectangle_annotation.h"

#include "shared/src/models/annotation_fields.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// The rectangle is required, while the two expected sizes may be missing and then stay unset.
constexpr auto kRectangleAnnotationFields =
    annotationFields(false, field("rectangle", &RectangleAnnotation::rectangle, rectRule, kRequiredShapeValue),
                     field("expectedWidth", &RectangleAnnotation::expectedWidth, number, kShapeValue),
                     field("expectedHeight", &RectangleAnnotation::expectedHeight, number, kShapeValue));

}  // namespace

RectangleAnnotation::RectangleAnnotation(std::string id, AnnotationPaint paint, Rect2D rectangle)
    : Annotation(std::move(id), paint, AnnotationType::rectangle), rectangle(rectangle) {}

RectangleAnnotation RectangleAnnotation::fromJson(const Json& object) {
  // There is no default constructor, so reading starts from an empty id, paint and rectangle that
  // the field list then fills.
  RectangleAnnotation annotation("", {}, {});
  readFields<kRectangleAnnotationFields>(annotation, expectObject(object, "annotation"));
  return annotation;
}

Json RectangleAnnotation::toJson() const { return writeFields<kRectangleAnnotationFields>(*this); }

FieldMap RectangleAnnotation::toMap() const { return mapFields<kRectangleAnnotationFields>(*this); }

// Corners come row by row, not around the outline, so joining them in this order would cross the
// shape. Edges 0.1, 0.2, 0.5, 0.6 (left, top, right, bottom) on a 200 by 100 size give (20,20),
// (100,20), (20,60), (100,60).
std::vector<Point2D> RectangleAnnotation::toAbsoluteCoordinates(Size2D size) const {
  const double left = rectangle.left * size.width;
  const double right = rectangle.right * size.width;
  const double top = rectangle.top * size.height;
  const double bottom = rectangle.bottom * size.height;
  return {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
}

Json RectangleAnnotation::toAIAnalysisFormat() const {
  const double width = rectangle.right - rectangle.left;
  const double height = rectangle.bottom - rectangle.top;
  // Corners, "width" and "height" stay fractions; the pixel sizes and "area" are scaled. With
  // scales 200 and 100, a 0.4 by 0.4 rectangle has pixel sizes 80 and 40 and area 3200, not 0.16.
  const double pixelWidth = width * scaleX();
  const double pixelHeight = height * scaleY();
  return {{"type", "rectangular"},
          {"annotationType", type.label()},
          {"topLeft", pointJson({rectangle.left, rectangle.top})},
          {"topRight", pointJson({rectangle.right, rectangle.top})},
          {"bottomLeft", pointJson({rectangle.left, rectangle.bottom})},
          {"bottomRight", pointJson({rectangle.right, rectangle.bottom})},
          {"width", width},
          {"height", height},
          {"pixelWidth", pixelWidth},
          {"pixelHeight", pixelHeight},
          {"area", pixelWidth * pixelHeight},
          {"expectedWidth", jsonOrNull(expectedWidth)},
          {"expectedHeight", jsonOrNull(expectedHeight)},
          {"unit", unitOr("pixels")},
          {"label", labelJson()},
          {"description", getAIDescription()}};
}

std::string RectangleAnnotation::getAIDescription() const {
  const double pixelWidth = (rectangle.right - rectangle.left) * scaleX();
  const double pixelHeight = (rectangle.bottom - rectangle.top) * scaleY();
  std::string text = "Rectangle from (" + whole(rectangle.left * scaleX()) + ", " + whole(rectangle.top * scaleY()) +
                     ") to (" + whole(rectangle.right * scaleX()) + ", " + whole(rectangle.bottom * scaleY()) +
                     "), dimensions: " + fixed(pixelWidth) + " x " + fixed(pixelHeight) +
                     " pixels, area: " + fixed(pixelWidth * pixelHeight) + " sq pixels";
  // One expected size is enough to add this part; the one not set goes through fixedOrUnknown. The
  // fallback unit here is "units", whereas toAIAnalysisFormat uses "pixels".
  if (expectedWidth || expectedHeight) {
    text += " (expected: " + fixedOrUnknown(expectedWidth) + " x " + fixedOrUnknown(expectedHeight) + " " +
            unitOr("units") + ")";
  }
  return text + labelPart();
}

}  // namespace tessarel
