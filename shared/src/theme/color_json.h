#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// A colour from a JSON integer: only its low 32 bits count, as 0xAARRGGBB. Any other JSON type is a
// JsonTypeError naming `what`.
[[nodiscard]] Color colorFromJson(const Json& value, std::string_view what);
// The 32-bit value as an unsigned integer (0xFF39BF97 is 4281974679).
[[nodiscard]] Json colorToJson(Color color);

// The field rules (platform/json/json_fields.h) of the colours the appearance records store.

// One colour, colorFromJson of the value under the key; absent and null read as `orElseValue` when set.
struct ColorRule {
  using Type = Color;
  std::optional<Color> orElseValue = {};

  [[nodiscard]] std::optional<Color> get(const Json& object, std::string_view key) const;
  [[nodiscard]] std::optional<Color> absent() const { return orElseValue; }
  [[nodiscard]] Json put(Color color, std::string_view) const { return colorToJson(color); }
};

// A list of colours, each element read as colorFromJson names it: "<key>[]".
struct ColorListRule {
  using Type = std::vector<Color>;
  static constexpr std::string_view kExpected = "array";

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const;
  [[nodiscard]] Json put(const Type& colors, std::string_view) const;
};

}  // namespace tessarel
