#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The use of a property.
class PropertyType {
 public:
  enum Value : std::uint8_t { residential, commercial, industrial };

  constexpr PropertyType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const PropertyType> values();

  // Case-blind on the wire values; none and any other text give residential.
  [[nodiscard]] static PropertyType fromString(std::optional<std::string_view> text);
  // The wire value, "RESIDENTIAL".
  [[nodiscard]] std::string_view toJson() const;
  // "PropertyType.residential".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A member placed in a JSON body is written as its wire value.
void to_json(Json& json, PropertyType value);

}  // namespace tessarel
