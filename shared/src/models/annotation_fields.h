#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "shared/src/models/annotation.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/models/record_fields.h"

namespace tessarel {

// The field list of the annotation kinds: the fields every kind shares around the kind's own, and the rules of
// their geometry. Used by the kinds' own files only.

// A value of a geometry type read from the object under the key by `kRead` (a type error names the key) and
// written by `kWrite`.
template <class T, auto kRead, auto kWrite>
struct GeometryRule {
  using Type = T;
  static constexpr std::string_view kExpected = "object";
  [[nodiscard]] std::optional<T> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (!value) return std::nullopt;
    return kRead(*value, key);
  }
  [[nodiscard]] Json put(const T& value, std::string_view) const { return kWrite(value); }
};

// An array of points; another value is a type error.
[[nodiscard]] std::vector<Point2D> annotationPointsOf(const Json& value, std::string_view key);
[[nodiscard]] Json annotationPointsJson(const std::vector<Point2D>& points);
// Only the low 32 bits of "color" are a colour, and a shape is always painted opaque.
[[nodiscard]] AnnotationPaint annotationPaintOf(const Json& value, std::string_view key);
[[nodiscard]] Json annotationPaintJson(const AnnotationPaint& paint);

inline constexpr GeometryRule<Point2D, pointFromJson, pointJson> pointRule{};
inline constexpr GeometryRule<Rect2D, rectFromJson, rectJson> rectRule{};
inline constexpr GeometryRule<Size2D, sizeFromJson, sizeJson> sizeRule{};
inline constexpr GeometryRule<std::vector<Point2D>, annotationPointsOf, annotationPointsJson> pointsRule{};
inline constexpr GeometryRule<AnnotationPaint, annotationPaintOf, annotationPaintJson> paintRule{};

// Every key of an annotation is written, null for none.
inline constexpr FieldOptions kShapeValue{.write = Write::always};
inline constexpr FieldOptions kRequiredShapeValue{.required = true, .write = Write::always};

// "id" and "type", the kind's own keys, then "unit", "referenceSize", "label", "metadata" and "paint", then the
// dates when set. Only a kind that has more than one type reads "type"; the others are of their own type.
template <class... Shape>
[[nodiscard]] constexpr auto annotationFields(bool readsType, const Shape&... shape) {
  return recordFields(
      field("id", &Annotation::id, text, {.required = true, .write = Write::always, .merge = Merge::never}),
      field("type", &Annotation::type, wireValue<AnnotationType>, {.read = readsType}), shape...,
      field("unit", &Annotation::unit, text, kShapeValue),
      field("referenceSize", &Annotation::referenceSize, sizeRule, kShapeValue),
      field("label", &Annotation::label, text, kShapeValue),
      field("metadata", &Annotation::metadata, jsonObject, kShapeValue),
      field("paint", &Annotation::paint, paintRule, kRequiredShapeValue), kDateFields);
}

}  // namespace tessarel
