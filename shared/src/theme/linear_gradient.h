#pragma once

#include <optional>
#include <vector>

#include "shared/src/theme/color.h"

namespace tessarel {

// A point of a rectangle: (-1, -1) is its top-left corner, (1, 1) its bottom-right, (0, 0) its centre.
struct Alignment {
  double x = 0, y = 0;

  friend constexpr bool operator==(const Alignment&, const Alignment&) = default;
};

inline constexpr Alignment kTopLeft{-1, -1};
inline constexpr Alignment kTopCenter{0, -1};
inline constexpr Alignment kTopRight{1, -1};
inline constexpr Alignment kCenterLeft{-1, 0};
inline constexpr Alignment kCenterRight{1, 0};
inline constexpr Alignment kBottomLeft{-1, 1};
inline constexpr Alignment kBottomCenter{0, 1};
inline constexpr Alignment kBottomRight{1, 1};

// A linear gradient laid out over a rectangle from `begin` to `end`; beyond the end points the end colours
// continue. Without stops the colours are spread evenly.
struct LinearGradient {
  std::vector<Color> colors;
  Alignment begin = kCenterLeft;
  Alignment end = kCenterRight;
  std::optional<std::vector<double>> stops;

  // The stops, or the even spread when there are none or not one per colour.
  [[nodiscard]] std::vector<double> effectiveStops() const;

  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

}  // namespace tessarel
