#include "shared/src/models/annotation.h"

#include <cmath>
#include <limits>

#include "shared/src/logging/string_logging_extension.h"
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
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

AnnotationPaint readPaint(const Json& object) {
  const Json& paint = requireObject(object, "paint");
  // Only the low 32 bits are a colour, and a shape is always painted opaque.
  const auto argb = static_cast<std::uint32_t>(requireInt(paint, "color"));
  return {.color = 0xFF000000u | (argb & 0x00FFFFFFu),
          .strokeWidth = toFloat(requireDouble(paint, "strokeWidth")),
          .style = readString(paint, "style") == "fill" ? PaintStyle::fill : PaintStyle::stroke};
}

Json paintJson(const AnnotationPaint& paint) {
  return {{"color", paint.color},
          {"strokeWidth", static_cast<double>(paint.strokeWidth)},
          {"style", paint.style == PaintStyle::fill ? "fill" : "stroke"}};
}

}  // namespace

std::unique_ptr<Annotation> Annotation::fromJson(const Json& object) {
  expectObject(object, "annotation");
  if (const auto stored = object.find("metadata"); stored != object.end() && stored->is_string()) {
    try {
      Json inner = Json::parse(stored->get_ref<const std::string&>());
      expectObject(inner, "metadata");
      if (const auto outerId = object.find("id"); outerId != object.end()) inner["id"] = *outerId;
      return fromJson(inner);
    } catch (const std::exception& error) {
      logWarning(std::string("Failed to parse annotation metadata: ") + error.what());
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
      return std::make_unique<LinearAnnotation>(LinearAnnotation::fromJson(object));
  }
}

Annotation::Annotation(std::string id, AnnotationPaint paint, AnnotationType type)
    : BaseModel(std::move(id)), type(type), paint(paint) {}

Annotation::Annotation(const Json& object, AnnotationType type)
    : BaseModel(requireString(object, "id")), type(type), paint(readPaint(object)) {
  if (const Json* size = findValue(object, "referenceSize")) referenceSize = sizeFromJson(*size, "referenceSize");
  unit = readString(object, "unit");
  label = readString(object, "label");
  if (const Json* map = readObject(object, "metadata")) metadata = *map;
  readDates(object);
}

Json Annotation::toJson() const {
  Json object = {{"id", jsonOrNull(id)}, {"type", type.toJson()}};
  writeShape(object);
  object["unit"] = jsonOrNull(unit);
  object["referenceSize"] = referenceSize ? sizeJson(*referenceSize) : Json(nullptr);
  object["label"] = labelJson();
  object["metadata"] = metadata;
  object["paint"] = paintJson(paint);
  writeDates(object);
  return object;
}

FieldMap Annotation::toMap() const {
  FieldMap map{{"id", fieldValue(id)}, {"type", type}};
  mapShape(map);
  map.emplace_back("unit", fieldValue(unit));
  map.emplace_back("referenceSize", fieldValue(referenceSize));
  map.emplace_back("label", fieldValue(label));
  map.emplace_back("metadata", metadata);
  map.emplace_back("paint", paint);
  map.emplace_back("createdAt", fieldValue(createdAt));
  map.emplace_back("updatedAt", fieldValue(updatedAt));
  map.emplace_back("deletedAt", fieldValue(deletedAt));
  return map;
}

double Annotation::scaleX() const { return referenceSize ? referenceSize->width : 1.0; }

double Annotation::scaleY() const { return referenceSize ? referenceSize->height : 1.0; }

std::string Annotation::unitOr(std::string_view fallback) const { return unit ? *unit : std::string(fallback); }

std::string Annotation::labelPart() const { return label ? " labeled \"" + *label + "\"" : ""; }

Json Annotation::labelJson() const { return jsonOrNull(label); }

std::string Annotation::fixed(double value) { return formatFixed(value, 1); }

std::string Annotation::fixedOrUnknown(const std::optional<double>& value) { return value ? fixed(*value) : "?"; }

std::string Annotation::whole(double value) { return formatWhole(value); }

}  // namespace tessarel
