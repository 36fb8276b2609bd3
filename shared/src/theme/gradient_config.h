#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/linear_gradient.h"

namespace tessarel {

enum class GradientDirection { vertical, horizontal, diagonalTLBR, diagonalTRBL };

// The stored form: the member's name.
[[nodiscard]] std::string_view gradientDirectionName(GradientDirection direction);
// "GradientDirection.vertical" and so on.
[[nodiscard]] std::string gradientDirectionText(GradientDirection direction);

// A gradient setting of the appearance preferences: colours, optional stops, a direction and, for a preset
// or a copy of one, the preset's name. A plain value.
struct GradientConfig {
  std::vector<Color> colors;
  std::optional<std::vector<double>> stops;
  GradientDirection direction = GradientDirection::vertical;
  std::optional<std::string> presetName;

  // Throws JsonTypeError when "colors" is missing or holds other than integers, "stops" other than reals,
  // or "presetName" is not a text. An unknown or missing direction reads as vertical.
  [[nodiscard]] static GradientConfig fromJson(const Json& object);
  // All four keys in order, null for absent stops and preset name.
  [[nodiscard]] Json toJson() const;

  // 2 to 6 colours, and no stops or one per colour.
  [[nodiscard]] bool isValid() const;
  [[nodiscard]] LinearGradient toLinearGradient() const;

  [[nodiscard]] std::size_t hash() const;
  [[nodiscard]] std::string toString() const;

  friend bool operator==(const GradientConfig&, const GradientConfig&) = default;
};

}  // namespace tessarel
