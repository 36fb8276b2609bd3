#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The shape of an annotation. It travels as "AnnotationType." and the member name, matched exactly.
class AnnotationType {
 public:
  enum Value : std::uint8_t { line, arrow, doubleArrow, rectangle, oval, freeform };

  constexpr AnnotationType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const AnnotationType> values();

  // The whole text compared case-sensitively with the wire values; none and any other text give line.
  [[nodiscard]] static AnnotationType fromString(std::optional<std::string_view> text);
  // "AnnotationType.doubleArrow"; also the text form.
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const { return std::string(toJson()); }
  // "Double Arrow": the value of "annotationType" in the agent's analysis.
  [[nodiscard]] std::string_view label() const;
  // "Bidirectional measurement": how a line description opens.
  [[nodiscard]] std::string_view phrase() const;

 private:
  Value value_;
};

void to_json(Json& json, AnnotationType value);

}  // namespace tessarel
