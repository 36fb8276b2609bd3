#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/theme_data.h"

// The module's look, derived from the application's current theme. Toolkit-free: the primitives and their tests read
// the same values.
namespace cadix {

// The chip style's border side; none when the chip style has none.
[[nodiscard]] std::optional<tessarel::BoxBorder> cadixChipSide(const tessarel::ThemeData& theme);
// The border of module chips, counters, switches and badges: that side on all four edges, or none.
[[nodiscard]] std::optional<tessarel::BoxBorder> cadixChipBorder(const tessarel::ThemeData& theme);
// The chip style's radius when its four corners are equal, else the pill radius (999).
[[nodiscard]] tessarel::BorderRadius cadixChromeRadius(const tessarel::ThemeData& theme);
// The card style's radius when its four corners are equal, else the medium radius (12).
[[nodiscard]] tessarel::BorderRadius cadixCardRadius(const tessarel::ThemeData& theme);

// Marks an overridden value: the fill, a 2.8 px accent border on the left edge only, square corners.
struct CadixHatchDecoration {
  tessarel::Color fill;
  tessarel::Color accent;
  double leftBorderWidth = 2.8;
};
[[nodiscard]] CadixHatchDecoration cadixHatchDecoration(tessarel::Color fill, tessarel::Color accent);

enum class CadixChipVariant { ai, set, ok, warn, bad, mute };

struct CadixChipColors {
  tessarel::Color text;
  tessarel::Color tint;
};
[[nodiscard]] CadixChipColors cadixChipColors(const tessarel::ThemeData& theme, CadixChipVariant variant);

// "confidence 88%": the percent rounded half away from zero.
[[nodiscard]] std::string cadixConfidenceText(double confidence);
// Info from 0.6 on, warning below, by the unrounded value.
[[nodiscard]] tessarel::Color cadixConfidenceColor(const tessarel::ThemeData& theme, double confidence);

// "why? · a, b", and the tooltip of one source a line; empty for no sources.
[[nodiscard]] std::string cadixSourceTrailText(const std::vector<std::string>& sources);
[[nodiscard]] std::string cadixSourceTrailTooltip(const std::vector<std::string>& sources);

}  // namespace cadix
