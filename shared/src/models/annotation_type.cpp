#include "shared/src/models/annotation_type.h"

#include <array>

namespace tessarel {

namespace {

constexpr std::array<std::string_view, AnnotationType::kCount> kWireValues{
    "AnnotationType.line",      "AnnotationType.arrow", "AnnotationType.doubleArrow",
    "AnnotationType.rectangle", "AnnotationType.oval",  "AnnotationType.freeform"};
constexpr std::array<std::string_view, AnnotationType::kCount> kLabels{"Line",      "Arrow", "Double Arrow",
                                                                       "Rectangle", "Oval",  "Freeform"};
constexpr std::array<std::string_view, AnnotationType::kCount> kPhrases{
    "Linear measurement between two points", "Directional measurement with arrow", "Bidirectional measurement",
    "Rectangular area measurement",          "Circular or elliptical measurement", "Custom drawn measurement outline"};

}  // namespace

AnnotationType AnnotationType::fromString(std::optional<std::string_view> text) {
  if (text) {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (kWireValues[i] == *text) return static_cast<Value>(i);
    }
  }
  return line;
}

std::string_view AnnotationType::toJson() const { return kWireValues[value_]; }

std::string_view AnnotationType::label() const { return kLabels[value_]; }

std::string_view AnnotationType::phrase() const { return kPhrases[value_]; }

void to_json(Json& json, AnnotationType value) { json = value.toJson(); }

}  // namespace tessarel
