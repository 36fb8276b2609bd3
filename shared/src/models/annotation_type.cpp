/*
 * Maps the annotation types to their wire text, label and descriptive phrase through one
 * compile-time table, which the parsing and the lookups below all share.
 */
#include "shared/src/models/annotation_type.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

constexpr auto kAnnotationTypeMembers = [] {
  using enum AnnotationType::Value;
  // A row holds the member, its wire text, a second text, its label, an empty list and its phrase.
  // Matching needs the full prefix and exact case, so "oval" alone falls back to line.
  return wireTable<AnnotationType>(
      "AnnotationType",
      {
          {line, "AnnotationType.line", "line", "Line", {}, "Linear measurement between two points"},
          {arrow, "AnnotationType.arrow", "arrow", "Arrow", {}, "Directional measurement with arrow"},
          {doubleArrow, "AnnotationType.doubleArrow", "doubleArrow", "Double Arrow", {}, "Bidirectional measurement"},
          {rectangle, "AnnotationType.rectangle", "rectangle", "Rectangle", {}, "Rectangular area measurement"},
          {oval, "AnnotationType.oval", "oval", "Oval", {}, "Circular or elliptical measurement"},
          {freeform, "AnnotationType.freeform", "freeform", "Freeform", {}, "Custom drawn measurement outline"},
      },
      {.ignoreCase = false, .fallback = line});
}();

}  // namespace

AnnotationType AnnotationType::fromString(std::optional<std::string_view> text) {
  return kAnnotationTypeMembers.parse(text);
}

std::span<const AnnotationType> AnnotationType::values() { return kAnnotationTypeMembers.values(); }

std::string_view AnnotationType::toJson() const { return kAnnotationTypeMembers[*this].wire; }

std::string_view AnnotationType::label() const { return kAnnotationTypeMembers[*this].label; }

std::string_view AnnotationType::phrase() const { return kAnnotationTypeMembers[*this].detail; }

// Json finds this overload by argument-dependent lookup, so an annotation type placed in a JSON
// value is stored as its wire text.
void to_json(Json& json, AnnotationType value) { json = value.toJson(); }

}  // namespace tessarel
