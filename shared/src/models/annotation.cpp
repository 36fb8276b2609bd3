/*
 * Reads a JSON annotation into the concrete kind its type names, and converts paint and point
 * lists for the field rules the kinds share. Reading enters at fromJson, which first unwraps a
 * stored record by calling itself on the JSON held in its metadata text, then hands the object to
 * the reader of one kind. The remaining helpers supply the kinds' descriptions and coordinate
 * scaling with defaults for an absent size, unit, label or value.
 */
#include "shared/src/models/annotation.h"

#include <cmath>
#include <limits>

#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/annotation_fields.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"
#include "shared/src/utils/json_writer.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Single precision holds the stroke width; values beyond its range become infinite rather than undefined.
float toFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // NaN fails both comparisons and reaches the cast, which keeps it NaN.
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

AnnotationPaint annotationPaintOf(const Json& value, std::string_view key) {
  const Json& paint = expectObject(value, key);
  // The cast keeps the low 32 bits, so a colour stored as a signed number survives: -16777216
  // becomes 0xFF000000.
  const auto argb = static_cast<std::uint32_t>(requireInt(paint, "color"));
  // The alpha received is replaced, so 0x80FF0000 is kept as 0xFFFF0000. A style other than
  // "fill", or none, means stroke.
  return {.color = 0xFF000000u | (argb & 0x00FFFFFFu),
          .strokeWidth = toFloat(requireDouble(paint, "strokeWidth")),
          .style = readString(paint, "style") == "fill" ? PaintStyle::fill : PaintStyle::stroke};
}

Json annotationPaintJson(const AnnotationPaint& paint) {
  return {{"color", paint.color},
          {"strokeWidth", static_cast<double>(paint.strokeWidth)},
          {"style", paint.style == PaintStyle::fill ? "fill" : "stroke"}};
}

std::vector<Point2D> annotationPointsOf(const Json& value, std::string_view key) {
  // An empty array is valid and gives an empty list; an element that fails to read is reported
  // under the key of the whole list.
  if (!value.is_array()) throw JsonTypeError(std::string(key), "array", jsonTypeName(value));
  std::vector<Point2D> list;
  list.reserve(value.size());
  for (const Json& element : value) list.push_back(pointFromJson(element, key));
  return list;
}

Json annotationPointsJson(const std::vector<Point2D>& list) {
  Json array = Json::array();
  for (const Point2D& element : list) array.push_back(pointJson(element));
  return array;
}

std::unique_ptr<Annotation> Annotation::fromJson(const Json& object) {
  expectObject(object, "annotation");
  // Only metadata held as text marks a stored record; metadata that is an object belongs to the
  // plain form and goes straight to the switch.
  if (const auto stored = object.find("metadata"); stored != object.end() && stored->is_string()) {
    try {
      Json inner = parseJson(stored->get_ref<const std::string&>());
      expectObject(inner, "metadata");
      // The presence of the key decides, not its value, so even a null outer id replaces the inner
      // one.
      if (const auto outerId = object.find("id"); outerId != object.end()) inner["id"] = *outerId;
      // The inner object may again hold its metadata as text, so this call can recurse; the guard
      // is held until it returns.
      const NestingGuard nested("metadata");
      return fromJson(inner);
    } catch (const std::exception& error) {
      // This also catches a failure of the inner kind's own reader, after which the outer object
      // is read below; errors from that second read reach the caller.
      logWarning(std::string(kAnnotationMetadataUnreadableLog) + error.what());
    }
  }
  switch (AnnotationType::fromString(readString(object, "type"))) {
    case AnnotationType::rectangle:
      return std::make_unique<RectangleAnnotation>(RectangleAnnotation::fromJson(object));
    case AnnotationType::oval:
      return std::make_unique<OvalAnnotation>(OvalAnnotation::fromJson(object));
    case AnnotationType::freeform:
      return std::make_unique<FreeformAnnotation>(FreeformAnnotation::fromJson(object));
    default:
      // Line, arrow and doubleArrow share this class, and a missing or unknown type lands here too
      // because fromString turns it into line.
      return std::make_unique<LinearAnnotation>(LinearAnnotation::fromJson(object));
  }
}

Annotation::Annotation(std::string id, AnnotationPaint paint, AnnotationType type)
    : BaseModel(std::move(id)), type(type), paint(paint) {}

// With a reference width of 800, an x of 0.25 scales to 200 pixels; without a reference size it
// stays 0.25.
double Annotation::scaleX() const { return referenceSize ? referenceSize->width : 1.0; }

double Annotation::scaleY() const { return referenceSize ? referenceSize->height : 1.0; }

std::string Annotation::unitOr(std::string_view fallback) const { return unit ? *unit : std::string(fallback); }

std::string Annotation::labelPart() const { return label ? " labeled \"" + *label + "\"" : ""; }

Json Annotation::labelJson() const { return jsonOrNull(label); }

std::string Annotation::fixed(double value) { return formatFixed(value, 1); }

std::string Annotation::fixedOrUnknown(const std::optional<double>& value) { return value ? fixed(*value) : "?"; }

std::string Annotation::whole(double value) { return formatWhole(value); }

}  // namespace tessarel
